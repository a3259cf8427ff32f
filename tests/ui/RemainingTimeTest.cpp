// The words for the time a count has left, from the share done and the time it took, and how
// the estimate follows the count's pace.
#include <QTest>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "ui/RemainingTime.h"

namespace {

using Seconds = RemainingTime::Duration;

// The seconds a text says are left, or -1 for none.
double SecondsIn(const std::string& text) {
  const std::string about = "осталось около ";
  if (text.rfind(about, 0) != 0) return -1;
  const std::string rest = text.substr(about.size());
  const double number = std::stod(rest);
  if (rest.find(" ч") != std::string::npos) return -2;  // hours: not met below
  return rest.find(" мин") != std::string::npos ? number * 60 : number;
}

// The seconds left that a text stands for, from the rounding that made it: "40 с" for 37.5 to
// 42.5 s, "3 мин" for 150 to 210 s.
std::pair<double, double> SpanOf(const std::string& text) {
  const double seconds = SecondsIn(text);
  if (text.find(" мин") != std::string::npos) return {seconds - 30, seconds + 30};
  return {seconds - 2.5, seconds + 2.5};
}

struct Shown {
  double at;
  std::string text;
};

// Reads a count whose share grows at pace(t) per second, every 100 ms until `until` seconds,
// and keeps every change of the words shown.
std::vector<Shown> Follow(const std::function<double(double)>& pace, double until,
                          RemainingTime& estimate) {
  std::vector<Shown> shown;
  double share = 0;
  for (int tenth = 1; tenth <= until * 10; ++tenth) {
    const double t = tenth / 10.0;
    share += pace(t) / 10;
    const std::string& text = estimate.Read(share, Seconds(t));
    if (shown.empty() || shown.back().text != text) shown.push_back({t, text});
  }
  return shown;
}

}  // namespace

class RemainingTimeTest : public QObject {
  Q_OBJECT

 private slots:
  // A first reading judges by the pace since the start.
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
    RemainingTime estimate;
    QCOMPARE(QString::fromStdString(estimate.Read(share, std::chrono::milliseconds(elapsedMs))),
             text);
  }

  // The machine's load falls after a minute and the count runs twice as fast: half a minute
  // later the estimate is near the 40 s truly left, where the pace since the start would
  // still say a minute; and the other way round.
  void followsAChangeOfPaceWithinHalfAMinute_data() {
    QTest::addColumn<double>("before");
    QTest::addColumn<double>("after");
    QTest::addColumn<double>("left");
    QTest::newRow("the load falls") << 0.005 << 0.01 << 40.0;
    QTest::newRow("the load rises") << 0.01 << 0.005 << 50.0;
  }
  void followsAChangeOfPaceWithinHalfAMinute() {
    QFETCH(double, before);
    QFETCH(double, after);
    QFETCH(double, left);
    RemainingTime estimate;
    const std::vector<Shown> shown =
        Follow([&](double t) { return t <= 60 ? before : after; }, 90, estimate);
    const double estimated = SecondsIn(shown.back().text);
    QVERIFY2(estimated >= left * 0.8 && estimated <= left * 1.25, shown.back().text.c_str());
  }

  // A pace that swings from one reading to the next gives a steady estimate.
  void doesNotSwingWithEveryReading() {
    RemainingTime estimate;
    const std::vector<Shown> shown = Follow(
        [](double t) { return static_cast<int>(t * 10) % 2 == 0 ? 0.002 : 0.018; }, 95, estimate);
    // Once under a minute is left, in steps of five seconds.
    for (const Shown& s : shown) {
      if (s.at < 45) continue;
      const double truth = 100 - s.at;
      QVERIFY2(std::abs(SecondsIn(s.text) - truth) <= std::max(5.0, truth / 5), s.text.c_str());
    }
  }

  // Readings 100 ms apart across a step of the pace change the words at most twice a second.
  void changesAtMostTwiceASecond() {
    RemainingTime estimate;
    const std::vector<Shown> shown =
        Follow([](double t) { return t < 20 ? 0.001 : 0.05; }, 30, estimate);
    QVERIFY(shown.size() > 5);
    for (std::size_t i = 2; i < shown.size(); ++i) {
      QVERIFY2(shown[i].at - shown[i - 1].at >= 0.5 - 1e-9, shown[i].text.c_str());
    }
  }

  // A whole-range count as measured on 11 CPUs: it prepares its work before reporting any, for
  // 0.05 s on a quiet machine and longer on a busy one or in an unoptimized build, runs its
  // first two seconds at 0.88 of its later pace while its workers start, then keeps its pace in
  // trials per second to within a few per cent. Its progress comes a chunk of work at a time
  // (16000 chunks), and the window reads it every 40 ms. Every text shown, the first above all,
  // stands for a time within a quarter of the time truly left.
  void wordsWithinAQuarterOfTheTruth_data() {
    QTest::addColumn<double>("preparing");
    QTest::newRow("quiet machine") << 0.05;
    QTest::newRow("busy machine") << 1.0;
    QTest::newRow("unoptimized build, busy machine") << 2.5;
  }
  void wordsWithinAQuarterOfTheTruth() {
    QFETCH(double, preparing);
    constexpr double kPace = 1.0 / 85;  // share per second, once the workers run
    constexpr double kStartingPace = 0.88 * kPace;
    constexpr double kChunk = 1.0 / 16000;
    const auto workDone = [&](double t) {
      const double working = std::max(0.0, t - preparing);
      const double share =
          working < 2 ? working * kStartingPace : 2 * kStartingPace + (working - 2) * kPace;
      return std::min(1.0, std::floor(share / kChunk) * kChunk);
    };
    const double end = preparing + 2 + (1 - 2 * kStartingPace) / kPace;
    RemainingTime estimate;
    std::string last;
    int checked = 0;
    for (double t = 0.04; t < end; t += 0.04) {
      const std::string& text = estimate.Read(workDone(t), Seconds(t));
      if (text.empty() || text == last) continue;
      last = text;
      const double truth = end - t;
      const auto [low, high] = SpanOf(text);
      QVERIFY2(high >= 0.75 * truth && low <= 1.25 * truth,
               qPrintable(QStringLiteral("at %1 s: \"%2\" with %3 s left")
                              .arg(t)
                              .arg(QString::fromStdString(text))
                              .arg(truth)));
      ++checked;
    }
    QVERIFY(checked > 5);
  }

  void saysNothingOnceDone() {
    RemainingTime estimate;
    Follow([](double) { return 0.01; }, 50, estimate);
    QCOMPARE(QString::fromStdString(estimate.Read(1.0, Seconds(50.05))), QString());
  }
};

QTEST_APPLESS_MAIN(RemainingTimeTest)
#include "RemainingTimeTest.moc"
