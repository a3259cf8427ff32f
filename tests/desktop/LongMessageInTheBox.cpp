// A message longer than a line of the screen, from a long text pasted into the field: the box
// shows it whole, wrapped, and stays within the screen; past what the screen can hold (the
// field takes 32767 characters), it scrolls over the rest. The box still reports the whole message
// as its text.
#include <QAbstractButton>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QScreen>
#include <QScrollBar>
#include <QTest>
#include <QTimer>

#include "ui/Application.h"
#include "ui/ListVordalin.h"

namespace {

struct Shown {
  QString text;         // the box's
  QString wrapped;      // what it shows
  QRect box;            // on the screen
  QRect screen;         // where windows may go
  bool scrolled;        // the view scrolls over its text
  bool widerThanShown;  // some of the text lies right of the view
};

}  // namespace

class LongMessageInTheBox : public QObject {
  Q_OBJECT

 private slots:
  void wholeAndWithinTheScreen_data() {
    QTest::addColumn<int>("digits");
    QTest::addColumn<bool>("scrolled");
    QTest::newRow("4800 digits: all in sight") << 4800 << false;
    QTest::newRow("5000 characters in all") << 5000 - 35 << false;
    QTest::newRow("30000: scrolled") << 30000 << true;
  }
  void wholeAndWithinTheScreen() {
    QFETCH(int, digits);
    QFETCH(bool, scrolled);
    TForm1 form;
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    const QString pasted(digits, u'7');
    const QString message = "'" + pasted + "' is not a valid integer value.";

    Shown shown;
    QTimer watch;
    watch.setInterval(20);
    connect(&watch, &QTimer::timeout, this, [&] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      if (box == nullptr || !box->isVisible() || !shown.text.isNull()) return;
      auto* view = box->findChild<QPlainTextEdit*>();
      shown = {box->text(),
               view ? view->toPlainText() : QString(),
               box->frameGeometry(),
               box->screen()->availableGeometry(),
               view && view->verticalScrollBar()->maximum() > 0,
               view && view->document()->size().width() > view->viewport()->width()};
      box->button(QMessageBox::Ok)->click();
    });
    watch.start();
    form.Edit1->setText(pasted);
    QTest::keyClick(form.Edit1, Qt::Key_Return);
    QTRY_VERIFY_WITH_TIMEOUT(!shown.text.isNull(), 20000);

    QCOMPARE(shown.text, message);
    QCOMPARE(shown.wrapped, message);
    QVERIFY2(shown.screen.contains(shown.box), qPrintable(QStringLiteral("box %1,%2 %3x%4")
                                                              .arg(shown.box.x())
                                                              .arg(shown.box.y())
                                                              .arg(shown.box.width())
                                                              .arg(shown.box.height())));
    QVERIFY(!shown.widerThanShown);
    QCOMPARE(shown.scrolled, scrolled);
  }

  // A message that fits a line keeps Qt's own box.
  void shortMessageInQtsOwnLabel() {
    bool seen = false;
    bool inQtsLabel = false;
    QTimer watch;
    watch.setInterval(20);
    connect(&watch, &QTimer::timeout, this, [&] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      if (box == nullptr || !box->isVisible() || seen) return;
      seen = true;
      inQtsLabel = box->findChild<QPlainTextEdit*>() == nullptr;
      box->button(QMessageBox::Ok)->click();
    });
    watch.start();
    TForm1 form;
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    form.Edit1->setText("x");
    QTest::keyClick(form.Edit1, Qt::Key_Return);
    QTRY_VERIFY(seen);
    QVERIFY(inQtsLabel);
  }
};

int main(int argc, char* argv[]) {
  Application application(argc, argv);
  LongMessageInTheBox test;
  return QTest::qExec(&test, argc, argv);
}

#include "LongMessageInTheBox.moc"
