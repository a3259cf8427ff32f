// The window on the program's own count, end to end: a long count moves its bar and Esc stops
// it, and closing the window during a count ends the process soon. Every other test of the
// count drives a count of its own.
#include <QElapsedTimer>
#include <QProcess>
#include <QProgressBar>

#include "WindowTestSupport.h"
#include "ui/Application.h"

namespace {

// A long count's first work and the bar's next step each come within a fraction of a second
// on an idle machine; its threads run below normal priority, so beside busy programs they wait
// for the CPU, and this is how long they may wait.
constexpr int kFewSecondsMs = 10000;

}  // namespace

class RealCountTest : public QObject {
  Q_OBJECT

 private slots:
  void longCountMovesItsBarAndEscStopsIt() {
    ErrorBoxWatcher boxes;
    TForm1 form;
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QTest::keyClicks(form.Edit1, "999999999");
    QTest::keyClick(form.Edit1, Qt::Key_Return);
    QVERIFY(form.CountProgress->isVisible());
    QTRY_VERIFY_WITH_TIMEOUT(form.CountProgress->value() > 0, kFewSecondsMs);
    const int first = form.CountProgress->value();
    QTRY_VERIFY_WITH_TIMEOUT(form.CountProgress->value() > first, kFewSecondsMs);
    QTest::keyClick(form.Edit1, Qt::Key_Escape);
    QVERIFY(form.CountProgress->isHidden());
    QTest::qWait(150);
    QVERIFY(form.CountProgress->isHidden());
    QCOMPARE(Results(form), QStringList({"", "", ""}));
    QVERIFY(!boxes.Seen());
  }

  // The window is closed during a whole-range count in a process of its own, which must end
  // soon. The count would run for most of a minute on fifteen AVX-512 cores and far longer on
  // fewer, while the workers see the stop within a chunk.
  void closingDuringCountEndsTheProcess() {
    QProcess helper;
    helper.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QElapsedTimer sinceClose;
    qint64 endedAfter = -1;
    connect(&helper, &QProcess::readyReadStandardOutput, this, [&] {
      if (!sinceClose.isValid()) sinceClose.start();
    });
    connect(&helper, &QProcess::finished, this, [&] {
      if (sinceClose.isValid()) endedAfter = sinceClose.elapsed();
    });
    helper.start(QStringLiteral(VORDALIN_CLOSE_HELPER), {});
    QVERIFY(helper.waitForStarted());
    QTRY_VERIFY_WITH_TIMEOUT(helper.state() == QProcess::NotRunning, 3 * kFewSecondsMs);
    QCOMPARE(helper.readAllStandardOutput(), "closing\n");
    QCOMPARE(helper.exitStatus(), QProcess::NormalExit);
    QCOMPARE(helper.exitCode(), 0);
    QVERIFY2(endedAfter >= 0 && endedAfter < kFewSecondsMs,
             qPrintable(QString::number(endedAfter) + " ms"));
  }
};

int main(int argc, char* argv[]) {
  Application application(argc, argv);
  RealCountTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "RealCountTest.moc"
