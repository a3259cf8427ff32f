// Ctrl+C and Ctrl+Insert in the error box, pressed through the X server (xdotool), put its
// message on the clipboard, as another program reads it: in the short box and the long one,
// and after a click into the message too.
#include <QAbstractButton>
#include <QClipboard>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QTest>

#include "AnotherXClient.h"
#include "OnTheDesktop.h"
#include "ui/Application.h"
#include "ui/ListVordalin.h"

using on_the_desktop::MoveTo;
using on_the_desktop::Xdotool;

namespace {

// The message as the box shows it: in Qt's label, or in the view of its own that a long one
// gets.
QWidget* Message(QMessageBox* box) {
  if (auto* view = box->findChild<QPlainTextEdit*>()) return view;
  return box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
}

}  // namespace

class CopyTheMessage : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() {
    form_.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form_));
  }

  void keysCopyTheMessage_data() {
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("keys");
    QTest::addColumn<bool>("clickedFirst");
    const QString tooLarge = "9999999999";
    const QString pasted(4800, u'1');
    QTest::newRow("short box, Ctrl+C") << tooLarge << "ctrl+c" << false;
    QTest::newRow("short box, Ctrl+Insert") << tooLarge << "ctrl+Insert" << false;
    QTest::newRow("short box clicked into, Ctrl+C") << tooLarge << "ctrl+c" << true;
    QTest::newRow("long box, Ctrl+C") << pasted << "ctrl+c" << false;
    QTest::newRow("long box, Ctrl+Insert") << pasted << "ctrl+Insert" << false;
    QTest::newRow("long box clicked into, Ctrl+C") << pasted << "ctrl+c" << true;
  }
  void keysCopyTheMessage() {
    QFETCH(QString, field);
    QFETCH(QString, keys);
    QFETCH(bool, clickedFirst);
    QGuiApplication::clipboard()->setText("MARKER");
    QString read, boxText;
    bool active = false;
    bool pointed = true;
    QVERIFY(on_the_desktop::WhenBoxShown(form_, field, [&](QMessageBox* box) {
      boxText = box->text();
      // No window manager hands the box the keyboard.
      Xdotool({"windowfocus", "--sync", QString::number(box->winId())});
      active = QTest::qWaitFor([box] { return box->isActiveWindow(); });
      if (clickedFirst) {
        QWidget* message = Message(box);
        const QPoint at = message->mapToGlobal(QPoint(4, 4));
        pointed = MoveTo(at);
        Xdotool({"click", "1"});
      }
      Xdotool({"key", keys});
      // The key reaches the box through the X server: wait for its copy, not for a time;
      // a copy that never comes fails below, on what the other client reads.
      static_cast<void>(
          QTest::qWaitFor([&] { return QGuiApplication::clipboard()->text() == boxText; }, 10000));
      read = another_client::Read("clipboard");
      box->button(QMessageBox::Ok)->click();
    }));
    QVERIFY(active);
    QVERIFY(pointed);
    QCOMPARE(boxText, "'" + field + "' is not a valid integer value.");
    QCOMPARE(read, boxText);
  }

 private:
  TForm1 form_;
};

int main(int argc, char* argv[]) {
  if (another_client::ReadIfAsked(argc, argv)) return 0;
  Application application(argc, argv);
  CopyTheMessage test;
  return QTest::qExec(&test, argc, argv);
}

#include "CopyTheMessage.moc"
