// The window opens under a window manager within the screen's free area, on screens of several
// sizes and scales: at its designed 705 x 410 at 55, 72 where that fits, else shrunk to the
// screen and kept on it, scrolling where it must to reach every control.
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include "OnTheDesktop.h"
#include "ui/Application.h"
#include "ui/ListVordalin.h"

using on_the_desktop::Describe;

namespace {

const QRect kDesigned{55, 72, 705, 410};

}  // namespace

class WindowWithinTheScreen : public QObject {
  Q_OBJECT

 private slots:
  void opensWithinTheScreen() {
    TForm1 form;
    on_the_desktop::WindowManager windowManager;
    QVERIFY(windowManager.Frame(form));
    const QRect screen = form.screen()->availableGeometry();
    // The window manager may still move the frame once it has drawn it.
    QTest::qWait(300);
    const QRect frame = form.frameGeometry();
    qInfo("screen %s at scale %g, window %s", qPrintable(Describe(screen)),
          form.devicePixelRatioF(), qPrintable(Describe(frame)));
    auto* scroll = form.findChild<QScrollArea*>();
    QVERIFY(scroll != nullptr);
    if (screen.contains(kDesigned)) {
      QCOMPARE(Describe(frame), Describe(kDesigned));
    } else {
      QVERIFY2(screen.contains(frame), qPrintable(Describe(frame)));
      QCOMPARE(frame.size(), kDesigned.size().boundedTo(screen.size()));
    }
    // Every control can be scrolled into sight.
    const QSize page = scroll->widget()->minimumSize();
    const QSize seen = scroll->viewport()->size();
    QVERIFY(scroll->horizontalScrollBar()->maximum() + seen.width() >= page.width());
    QVERIFY(scroll->verticalScrollBar()->maximum() + seen.height() >= page.height());
  }
};

int main(int argc, char* argv[]) {
  Application application(argc, argv);
  WindowWithinTheScreen test;
  return QTest::qExec(&test, argc, argv);
}

#include "WindowWithinTheScreen.moc"
