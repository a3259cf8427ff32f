// The words for the time a count has left, from the share done and the time it took.
#include <QTest>
#include <chrono>

#include "ui/RemainingTime.h"

class RemainingTimeTest : public QObject {
  Q_OBJECT

 private slots:
  void text_data() {
    QTest::addColumn<double>("share");
    QTest::addColumn<int>("elapsedMs");
    QTest::addColumn<QString>("text");
    const auto row = [](const char* name, double share, int elapsedMs, const char* text) {
      QTest::newRow(name) << share << elapsedMs << QString::fromUtf8(text);
    };
    row("under two seconds: not yet", 0.5, 1999, "");
    row("a second-long count: never", 0.9, 1000, "");
    row("nothing done yet", 0.0, 60000, "");
    row("below the bar's first step", 0.00009, 60000, "");
    row("at the bar's first step", 0.0001, 2000, "осталось около 5 ч 33 мин");
    row("done", 1.0, 60000, "");
    row("two seconds: trusted", 0.5, 2000, "осталось около 5 с");
    row("under five seconds shows five", 0.9, 9000, "осталось около 5 с");
    row("forty seconds", 0.5, 40000, "осталось около 40 с");
    row("42.4 s rounds down", 0.5, 42400, "осталось около 40 с");
    row("42.6 s rounds up", 0.5, 42600, "осталось около 45 с");
    row("57.4 s: still seconds", 0.5, 57400, "осталось около 55 с");
    row("57.6 s: a minute", 0.5, 57600, "осталось около 1 мин");
    row("89 s: one minute", 0.5, 89000, "осталось около 1 мин");
    row("91 s: two minutes", 0.5, 91000, "осталось около 2 мин");
    row("37 % with three minutes left", 0.37, 105714, "осталось около 3 мин");
    row("59 min 29 s", 0.5, 3569000, "осталось около 59 мин");
    row("59 min 31 s: an hour", 0.5, 3571000, "осталось около 1 ч");
    row("an hour and a half", 0.1, 600000, "осталось около 1 ч 30 мин");
    row("hours and minutes", 0.01, 80000, "осталось около 2 ч 12 мин");
  }
  void text() {
    QFETCH(double, share);
    QFETCH(int, elapsedMs);
    QFETCH(QString, text);
    QCOMPARE(QString::fromStdString(RemainingTimeText(share, std::chrono::milliseconds(elapsedMs))),
             text);
  }
};

QTEST_APPLESS_MAIN(RemainingTimeTest)
#include "RemainingTimeTest.moc"
