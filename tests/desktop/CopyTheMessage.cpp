// Ctrl+C and Ctrl+Insert in the error box, pressed through the X server (xdotool), put its
// message on the clipboard, as another program reads it: in the short box and the long one,
// and after a click into the message too.
#include <QAbstractButton>
#include <QClipboard>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QProcess>
#include <QTest>
#include <QTimer>

#include "AnotherXClient.h"
#include "ui/Application.h"
#include "ui/ListVordalin.h"

namespace {

bool Xdotool(const QStringList& arguments) { return QProcess::execute("xdotool", arguments) == 0; }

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
    bool seen = false, active = false;
    QTimer watch;
    watch.setInterval(20);
    connect(&watch, &QTimer::timeout, this, [&] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      if (box == nullptr || !box->isVisible() || seen) return;
      seen = true;
      watch.stop();
      boxText = box->text();
      // No window manager hands the box the keyboard.
      Xdotool({"windowfocus", "--sync", QString::number(box->winId())});
      active = QTest::qWaitFor([box] { return box->isActiveWindow(); });
      if (clickedFirst) {
        QWidget* message = Message(box);
        const QPoint at = message->mapToGlobal(QPoint(4, 4));
        Xdotool({"mousemove", "--sync", QString::number(at.x()), QString::number(at.y())});
        Xdotool({"click", "1"});
      }
      Xdotool({"key", keys});
      QTest::qWait(100);
      read = another_client::Read("clipboard");
      box->button(QMessageBox::Ok)->click();
    });
    watch.start();
    form_.Edit1->setText(field);
    QTest::keyClick(form_.Edit1, Qt::Key_Return);
    QTRY_VERIFY_WITH_TIMEOUT(seen && QApplication::activeModalWidget() == nullptr, 20000);
    QVERIFY(active);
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
