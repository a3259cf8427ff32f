// The error box on a real X server with a window manager: it opens centred over the window it
// belongs to, wherever the pointer is.
#include <QAbstractButton>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <cstdlib>

#include "OnTheDesktop.h"
#include "ui/Application.h"
#include "ui/ListVordalin.h"

namespace {

// Far from the window at its designed place, in the corner of the 1024x768 screen.
constexpr QPoint kPointer{1010, 750};
// The window manager places the box in well under this; one still moving is taken as it is.
constexpr int kPlacedWithinMs = 5000;
// A place unchanged this long is the one the window manager settled on.
constexpr int kSettledMs = 300;

}  // namespace

class ErrorBoxOverItsWindow : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() {
    // Framed by the window manager, where the form's place is final.
    QVERIFY(windowManager_.Frame(form_));
  }

  void boxIsCentredOverTheWindow() {
    QVERIFY(on_the_desktop::MoveTo(kPointer));
    const QRect window = form_.frameGeometry();
    QVERIFY(!window.contains(kPointer));

    QRect box;
    QTimer settling;
    settling.setInterval(20);
    QElapsedTimer unchanged;
    QElapsedTimer shown;
    connect(&settling, &QTimer::timeout, this, [&] {
      auto* shownBox = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      if (shownBox == nullptr || !shownBox->windowHandle()->isExposed()) return;
      if (!shown.isValid()) shown.start();
      const QRect frame = shownBox->frameGeometry();
      if (frame != box) {
        box = frame;
        unchanged.start();
      }
      if (unchanged.elapsed() >= kSettledMs || shown.elapsed() >= kPlacedWithinMs) {
        shownBox->button(QMessageBox::Ok)->click();
      }
    });
    settling.start();
    // Ten nines are past the 32-bit range: the count fails at once and shows its box.
    form_.Edit1->setText("9999999999");
    QTest::keyClick(form_.Edit1, Qt::Key_Return);
    QTRY_VERIFY(shown.isValid() && !QApplication::activeModalWidget());
    qInfo("window %d,%d %dx%d, box %d,%d %dx%d", window.x(), window.y(), window.width(),
          window.height(), box.x(), box.y(), box.width(), box.height());
    QVERIFY2(window.contains(box), "the box is not within its window");
    // Qt places a box's inside where the window manager may take it for its frame's place, so
    // the two centres may lie apart by as much as the frame is wide or tall.
    const QSize frame = window.size() - form_.geometry().size();
    const QPoint apart = box.center() - window.center();
    QVERIFY2(std::abs(apart.x()) <= frame.width() && std::abs(apart.y()) <= frame.height(),
             qPrintable(QStringLiteral("the box's centre is %1,%2 from the window's")
                            .arg(apart.x())
                            .arg(apart.y())));
  }

 private:
  on_the_desktop::WindowManager windowManager_;
  TForm1 form_;
};

int main(int argc, char* argv[]) {
  Application application(argc, argv);
  ErrorBoxOverItsWindow test;
  return QTest::qExec(&test, argc, argv);
}

#include "ErrorBoxOverItsWindow.moc"
