// The end of a long count on a real X server with a window manager: the window asks for
// attention when another window is active, and not when it is active itself or was stopped.
#include <QApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTest>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>

#include "ui/ListVordalin.h"

namespace {

// The window asks for attention after counts of about five seconds; the long counts here run
// longer, and the short ones shorter, by a margin that the noise of a loaded machine does not eat.
constexpr qint64 kLongCountMs = 6500;
constexpr qint64 kAimedLongCountMs = 9000;
constexpr qint64 kShortCountMs = 4000;
constexpr qint64 kAimedShortCountMs = 2000;
// The speed of a count changes with the build and the load, so it is measured here, from a count
// long enough that starting and ending it are a small part.
constexpr qint64 kCalibrationMs = 500;
constexpr int kAttempts = 5;
constexpr int kCountTimeoutMs = 300000;
// UrgencyHint among the flags of WM_HINTS.
constexpr unsigned kUrgencyFlag = 1u << 8;
// The window manager turns a request for attention into window state in well under this.
constexpr int kWindowManagerMs = 2000;

QString Run(const QString& program, const QStringList& arguments) {
  QProcess process;
  process.start(program, arguments);
  if (!process.waitForFinished()) return {};
  return QString::fromUtf8(process.readAllStandardOutput());
}

// How long a count to N took on this machine.
struct Measured {
  std::int32_t N = 0;
  qint64 tookMs = 0;

  // N for a count of about aimMs: the work grows as N^1.5.
  std::int32_t For(qint64 aimMs) const {
    const double ratio =
        static_cast<double>(aimMs) / static_cast<double>(std::max<qint64>(tookMs, 1));
    return static_cast<std::int32_t>(
        std::min(N * std::pow(ratio, 2.0 / 3.0), double{std::numeric_limits<std::int32_t>::max()}));
  }
};

}  // namespace

class AttentionWhenDone : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() {
    // The other window first: a window manager that is still starting can lose a window mapped
    // meanwhile, but it takes in those already there.
    other_.start("xmessage", {"-title", "Another window", "Another window"});
    QVERIFY(other_.waitForStarted());
    otherWindow_ =
        Run("xdotool", {"search", "--sync", "--onlyvisible", "--name", "^Another window$"})
            .split(u'\n')
            .front();
    QVERIFY(!otherWindow_.isEmpty());
    windowManager_.start("openbox", {});
    QVERIFY(windowManager_.waitForStarted());
    QTRY_VERIFY(ManagedWindows().contains(otherWindow_));

    form_.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form_));
    window_ = QString::number(form_.winId());
    Activate(window_);
    QTRY_VERIFY(form_.isActiveWindow());

    for (std::int32_t N = 100000;; N = measured_.For(2 * kCalibrationMs)) {
      const qint64 took = CountTo(N, [] {});
      QVERIFY(took >= 0);
      measured_ = {N, took};
      if (took >= kCalibrationMs || N == std::numeric_limits<std::int32_t>::max()) break;
    }
    qInfo("a count to %d took %lld ms", measured_.N, measured_.tookMs);
  }

  void cleanupTestCase() {
    for (QProcess* process : {&other_, &windowManager_}) {
      process->terminate();
      process->waitForFinished();
    }
  }

  void endWhileAnotherWindowIsActiveAsksForAttention() {
    CountLasting(kLongCountMs, kAimedLongCountMs, kCountTimeoutMs, [this] {
      Activate(otherWindow_);
      QTRY_VERIFY(!form_.isActiveWindow());
    });
    if (QTest::currentTestFailed()) return;
    QTRY_VERIFY_WITH_TIMEOUT(AsksForAttention(), kWindowManagerMs);
    // Until the window is active again.
    Activate(window_);
    QTRY_VERIFY(!AsksForAttention());
  }

  void endWhileActiveAsksForNothing() {
    CountLasting(kLongCountMs, kAimedLongCountMs, kCountTimeoutMs,
                 [this] { QVERIFY(form_.isActiveWindow()); });
    if (QTest::currentTestFailed()) return;
    QTest::qWait(kWindowManagerMs);
    QVERIFY(!AsksForAttention());
  }

  void shortCountEndWhileAnotherWindowIsActiveAsksForNothing() {
    CountLasting(0, kAimedShortCountMs, kShortCountMs, [this] {
      Activate(otherWindow_);
      QTRY_VERIFY(!form_.isActiveWindow());
      QVERIFY2(form_.Label4->text().isEmpty(), "the count ended before another window was active");
    });
    if (QTest::currentTestFailed()) return;
    QTest::qWait(kWindowManagerMs);
    QVERIFY(!AsksForAttention());
  }

  void stopAfterALongTimeAsksForNothing() {
    Activate(window_);
    QTRY_VERIFY(form_.isActiveWindow());
    QTRY_VERIFY(!AsksForAttention());
    // Long enough that the count is still running when it is stopped.
    Type(measured_.For(2 * kAimedLongCountMs));
    Activate(otherWindow_);
    QTRY_VERIFY(!form_.isActiveWindow());
    QTest::qWait(kLongCountMs);
    QVERIFY2(form_.Label4->text().isEmpty(), "the count ended before it could be stopped");
    QTest::keyClick(form_.Edit1, Qt::Key_Escape);
    QTest::qWait(kWindowManagerMs);
    QVERIFY(form_.Label4->text().isEmpty());
    QVERIFY(!AsksForAttention());
  }

 private:
  static void Activate(const QString& window) {
    QCOMPARE(QProcess::execute("xdotool", {"windowactivate", "--sync", window}), 0);
  }

  // The windows the window manager has taken in, in decimal like xdotool's.
  static QStringList ManagedWindows() {
    QStringList windows;
    const QString list = Run("xprop", {"-root", "-notype", "_NET_CLIENT_LIST"}).section(u'#', 1);
    for (const QString& hex : list.split(u',')) {
      windows.append(QString::number(hex.trimmed().toULongLong(nullptr, 16)));
    }
    return windows;
  }

  // Whether the window asks for attention: in the window manager's state for it, or by the
  // urgency hint it sets itself.
  bool AsksForAttention() const {
    const QString state = Run("xprop", {"-id", window_, "-notype", "_NET_WM_STATE"});
    const QString hintFlags =
        Run("xprop", {"-id", window_, "-notype", "-f", "WM_HINTS", "32c", " $0", "WM_HINTS"})
            .section(u' ', 1)
            .trimmed();
    return state.contains("_NET_WM_STATE_DEMANDS_ATTENTION") ||
           (hintFlags.toUInt() & kUrgencyFlag) != 0;
  }

  // N and Enter, typed into an emptied field.
  void Type(std::int32_t N) {
    form_.Edit1->clear();
    QTest::keyClicks(form_.Edit1, QString::number(N));
    QTest::keyClick(form_.Edit1, Qt::Key_Return);
  }

  // Counts to N with `whileCounting` done once the count has started; the time from Enter to
  // the lines, or -1 when they do not come.
  qint64 CountTo(std::int32_t N, const std::function<void()>& whileCounting) {
    QElapsedTimer sinceEnter;
    sinceEnter.start();
    Type(N);
    whileCounting();
    if (!QTest::qWaitFor([this] { return !form_.Label4->text().isEmpty(); }, kCountTimeoutMs)) {
      return -1;
    }
    return sinceEnter.elapsed();
  }

  // A count that took fromMs or more, and less than belowMs, started with the window active.
  // The machine's speed changes with its load: a count outside those bounds is tried again with
  // an N for aimMs.
  void CountLasting(qint64 fromMs, qint64 aimMs, qint64 belowMs,
                    const std::function<void()>& whileCounting) {
    for (int attempt = 1;; ++attempt) {
      Activate(window_);
      QTRY_VERIFY(form_.isActiveWindow());
      QTRY_VERIFY(!AsksForAttention());
      const std::int32_t N = measured_.For(aimMs);
      const qint64 took = CountTo(N, whileCounting);
      if (QTest::currentTestFailed()) return;
      QVERIFY2(took >= 0, "the count did not end");
      qInfo("a count to %d took %lld ms", N, took);
      measured_ = {N, took};
      if (took >= fromMs && took < belowMs) return;
      QVERIFY2(attempt < kAttempts,
               qPrintable(QStringLiteral("%1 counts in a row took less than %2 ms or %3 ms or "
                                         "more: the machine's speed changes too much for this test")
                              .arg(kAttempts)
                              .arg(fromMs)
                              .arg(belowMs)));
    }
  }

  QProcess windowManager_;
  QProcess other_;
  QString otherWindow_;
  TForm1 form_;
  QString window_;
  Measured measured_;
};

QTEST_MAIN(AttentionWhenDone)
#include "AttentionWhenDone.moc"
