// A message longer than a line of the screen, from a long text pasted into the field, on
// screens of several sizes and scales under a window manager: the box shows it whole, wrapped
// to the width it shows, and stays within the screen; past what the screen can hold (the field
// takes 32767 characters), it scrolls over the rest. The box still reports the whole message
// as its text, and its button keeps the keyboard.
#include <QAbstractButton>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QScreen>
#include <QScrollBar>
#include <QTest>

#include "OnTheDesktop.h"
#include "ui/Application.h"
#include "ui/ListVordalin.h"

using on_the_desktop::Arrivals;
using on_the_desktop::Describe;
using on_the_desktop::MoveTo;
using on_the_desktop::WaitUntilSettled;
using on_the_desktop::WhenBoxShown;
using on_the_desktop::Xdotool;

namespace {

// Below this height (of the screen at its scale), even a message of a few thousand
// characters fills the box.
constexpr int kSmallScreenHeight = 700;
// The window manager may move a box it has framed, once, soon after: its place is final once it
// has stood still this long.
constexpr int kSettledMs = 300;
constexpr int kSettlesWithinMs = 5000;

struct Shown {
  QString text;         // the box's
  QString wrapped;      // what it shows
  QRect box;            // on the screen
  QRect screen;         // where windows may go
  QRect view;           // in the box
  QRect boxInside;      // the box's own area
  bool scrolled;        // the view scrolls over its text
  bool widerThanShown;  // some of the text lies right of the view
};

}  // namespace

class LongMessageInTheBox : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() {
    // A window manager frames the box, as on a desktop.
    QVERIFY(windowManager_.Frame(form_));
    const QRect screen = form_.screen()->availableGeometry();
    qInfo("screen %s at scale %g", qPrintable(Describe(screen)), form_.devicePixelRatioF());
  }

  void wholeAndWithinTheScreen_data() {
    QTest::addColumn<int>("digits");
    QTest::addColumn<bool>("scrolledOnALargeScreen");
    QTest::newRow("4800 digits") << 4800 << false;
    QTest::newRow("5000 characters in all") << 5000 - 35 << false;
    QTest::newRow("30000: scrolled") << 30000 << true;
  }
  void wholeAndWithinTheScreen() {
    QFETCH(int, digits);
    QFETCH(bool, scrolledOnALargeScreen);
    const QString pasted(digits, u'7');
    const QString message = "'" + pasted + "' is not a valid integer value.";

    Shown shown;
    QVERIFY(WhenBoxShown(form_, pasted, [&](QMessageBox* box) {
      // Framed by the window manager, where the box's place is final; now and then openbox
      // leaves a box that follows another one unframed, which then stands where Qt put it.
      if (!QTest::qWaitFor([box] { return box->frameGeometry() != box->geometry(); }, 2000)) {
        qInfo("the box is not framed");
      }
      if (!WaitUntilSettled(*box, kSettledMs, kSettlesWithinMs)) qInfo("the box kept moving");
      auto* view = box->findChild<QPlainTextEdit*>();
      shown = {box->text(),
               view ? view->toPlainText() : QString(),
               box->frameGeometry(),
               box->screen()->availableGeometry(),
               view ? view->geometry() : QRect(),
               box->rect(),
               view && view->verticalScrollBar()->maximum() > 0,
               view && view->document()->size().width() > view->viewport()->width()};
      box->button(QMessageBox::Ok)->click();
    }));

    QCOMPARE(shown.text, message);
    QCOMPARE(shown.wrapped, message);
    qInfo("box %s, the message %s in it", qPrintable(Describe(shown.box)),
          qPrintable(Describe(shown.view)));
    QVERIFY2(shown.screen.contains(shown.box), qPrintable(Describe(shown.box)));
    QVERIFY2(shown.boxInside.contains(shown.view), qPrintable(Describe(shown.view)));
    QVERIFY(!shown.widerThanShown);
    QCOMPARE(shown.scrolled, scrolledOnALargeScreen || shown.screen.height() < kSmallScreenHeight);
  }

  // Enter and Esc answer the box, never the message: a click into it leaves the keyboard with
  // the button, and Enter, typed through the X server, closes the box.
  void buttonKeepsTheKeyboard() {
    QString focusedAtFirst, focusedAfterAClick;
    bool clickArrived = false, closedByEnter = false;
    QVERIFY(WhenBoxShown(form_, QString(4800, u'7'), [&](QMessageBox* box) {
      const auto focused = [box] {
        QWidget* w = box->focusWidget();
        return w == nullptr ? QStringLiteral("nothing")
                            : QString::fromUtf8(w->metaObject()->className());
      };
      QTRY_VERIFY(box->isActiveWindow());
      focusedAtFirst = focused();
      auto* view = box->findChild<QPlainTextEdit*>();
      if (view == nullptr) return;
      const QPoint middle = view->mapToGlobal(view->rect().center());
      Arrivals released(view->viewport(), QEvent::MouseButtonRelease);
      MoveTo(middle);
      Xdotool({"click", "1"});
      clickArrived = QTest::qWaitFor([&] { return released.Count() > 0; }, 5000);
      focusedAfterAClick = focused();
      Xdotool({"key", "Return"});
      closedByEnter = QTest::qWaitFor([box] { return !box->isVisible(); }, 5000);
      if (!closedByEnter) box->button(QMessageBox::Ok)->click();
    }));
    QCOMPARE(focusedAtFirst, "QPushButton");
    // Else the focus after it would tell nothing of a click.
    QVERIFY2(clickArrived, "the click never reached the message");
    QCOMPARE(focusedAfterAClick, "QPushButton");
    QVERIFY(closedByEnter);
  }

  // A message that fits a line keeps Qt's own box.
  void shortMessageInQtsOwnLabel() {
    bool inQtsLabel = false;
    QVERIFY(WhenBoxShown(form_, "x", [&](QMessageBox* box) {
      inQtsLabel = box->findChild<QPlainTextEdit*>() == nullptr;
      box->button(QMessageBox::Ok)->click();
    }));
    QVERIFY(inQtsLabel);
  }

 private:
  on_the_desktop::WindowManager windowManager_;
  TForm1 form_;
};

int main(int argc, char* argv[]) {
  Application application(argc, argv);
  LongMessageInTheBox test;
  return QTest::qExec(&test, argc, argv);
}

#include "LongMessageInTheBox.moc"
