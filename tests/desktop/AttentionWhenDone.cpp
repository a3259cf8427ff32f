// The end of a count on a real X server with a window manager: the window asks for attention
// when another window is active and the count ran five seconds or more, and not when it is
// active itself, the count was shorter or it was stopped. The count and its clock are the
// test's own, so a count lasts as long as the test moves the clock.
#include <QApplication>
#include <QProcess>
#include <QTest>
#include <chrono>

#include "FakeCount.h"
#include "ui/ListVordalin.h"

namespace {

using std::chrono::milliseconds;

// UrgencyHint among the flags of WM_HINTS.
constexpr unsigned kUrgencyFlag = 1u << 8;
// The window manager turns a request for attention into window state in well under this.
constexpr int kWindowManagerMs = 2000;
// How long a request that should not come is waited for: Qt sets the hint itself as soon as it
// asks.
constexpr int kNoRequestMs = 500;
// Counted by the test's counter until the test ends it.
const QString kHeldCount = QStringLiteral("100000000");

QString Run(const QString& program, const QStringList& arguments) {
  QProcess process;
  process.start(program, arguments);
  if (!process.waitForFinished()) return {};
  return QString::fromUtf8(process.readAllStandardOutput());
}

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
  }

  void cleanupTestCase() {
    counter_.ReleaseAll();
    for (QProcess* process : {&other_, &windowManager_}) {
      process->terminate();
      process->waitForFinished();
    }
  }

  void init() {
    Activate(window_);
    QTRY_VERIFY(form_.isActiveWindow());
    QTRY_VERIFY(!AsksForAttention());
  }

  void countEnd_data() {
    QTest::addColumn<int>("lastedMs");
    QTest::addColumn<bool>("anotherWindowActive");
    QTest::addColumn<bool>("asks");
    QTest::newRow("long, another window active") << 6000 << true << true;
    QTest::newRow("five seconds, another window active") << 5000 << true << true;
    QTest::newRow("just short of five seconds") << 4999 << true << false;
    QTest::newRow("long, the window active") << 6000 << false << false;
  }
  void countEnd() {
    QFETCH(int, lastedMs);
    QFETCH(bool, anotherWindowActive);
    QFETCH(bool, asks);
    const int call = StartHeldCount();
    if (QTest::currentTestFailed()) return;
    if (anotherWindowActive) {
      Activate(otherWindow_);
      QTRY_VERIFY(!form_.isActiveWindow());
    }
    clock_.Move(milliseconds(lastedMs));
    counter_.End(call, 50000000);
    QTRY_VERIFY(!form_.Label4->text().isEmpty());
    if (asks) {
      QTRY_VERIFY_WITH_TIMEOUT(AsksForAttention(), kWindowManagerMs);
      // Until the window is active again.
      Activate(window_);
      QTRY_VERIFY(!AsksForAttention());
    } else {
      QTest::qWait(kNoRequestMs);
      QVERIFY(!AsksForAttention());
    }
  }

  void stopAfterALongTimeAsksForNothing() {
    const int call = StartHeldCount();
    if (QTest::currentTestFailed()) return;
    Activate(otherWindow_);
    QTRY_VERIFY(!form_.isActiveWindow());
    clock_.Move(milliseconds(60000));
    QTest::keyClick(form_.Edit1, Qt::Key_Escape);
    QVERIFY(counter_.StopRequested(call));
    QVERIFY(counter_.WaitForReturn(call));
    QTest::qWait(kNoRequestMs);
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

  // Enter on a count the test holds, typed into an emptied field with the window active; its
  // number among the counter's calls.
  int StartHeldCount() {
    form_.Edit1->clear();
    QTest::keyClicks(form_.Edit1, kHeldCount);
    const int call = counter_.Calls();
    QTest::keyClick(form_.Edit1, Qt::Key_Return);
    [&] { QVERIFY(counter_.WaitForCall(call)); }();
    return call;
  }

  QProcess windowManager_;
  QProcess other_;
  QString otherWindow_;
  FakeCounter counter_;
  FakeClock clock_;
  TForm1 form_{CountTools{counter_.Counter(), clock_.Clock()}};
  QString window_;
};

QTEST_MAIN(AttentionWhenDone)
#include "AttentionWhenDone.moc"
