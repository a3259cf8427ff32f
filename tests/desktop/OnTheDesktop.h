// What the desktop tests share: the X server's own mouse and keyboard, a window manager, and
// the error box as it is shown.
#pragma once

#include <QApplication>
#include <QCursor>
#include <QElapsedTimer>
#include <QEvent>
#include <QMessageBox>
#include <QProcess>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <functional>

#include "ui/ListVordalin.h"

namespace on_the_desktop {

// A command of xdotool's, which drives the X server's mouse and keyboard.
inline bool Xdotool(const QStringList& arguments) {
  return QProcess::execute("xdotool", arguments) == 0;
}

// Moves the X server's pointer to `p`, on the screen in the application's pixels, and waits
// until the server has it there, at most 5 s. Not with xdotool's --sync: that waits for the
// pointer to leave where it was, so a move to where it already is waits out its timeout.
inline bool MoveTo(const QPoint& p) {
  // xdotool counts the screen's own pixels; one screen, at the origin, at a whole scale.
  const QPoint onTheScreen = p * QGuiApplication::primaryScreen()->devicePixelRatio();
  if (!Xdotool({"mousemove", QString::number(onTheScreen.x()), QString::number(onTheScreen.y())})) {
    return false;
  }
  if (QTest::qWaitFor([&] { return QCursor::pos() == p; }, 5000)) return true;
  qWarning("the pointer never reached %d,%d", p.x(), p.y());
  return false;
}

// "X,Y WxH", for a failure's message.
inline QString Describe(const QRect& r) {
  return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

// Waits until the window's frame has stood still for `settledMs`, at most `withinMs`: the window
// manager may move a window it has framed, once, soon after. Whether it settled.
inline bool WaitUntilSettled(const QWidget& window, int settledMs, int withinMs) {
  QRect frame = window.frameGeometry();
  QElapsedTimer unchanged;
  unchanged.start();
  return QTest::qWaitFor(
      [&] {
        if (window.frameGeometry() != frame) {
          frame = window.frameGeometry();
          unchanged.restart();
        }
        return unchanged.elapsed() >= settledMs;
      },
      withinMs);
}

// Counts the events of one type that reach a widget, so that a test waits for the X server's
// click or key to arrive rather than for a while.
class Arrivals : public QObject {
 public:
  Arrivals(QWidget* widget, QEvent::Type type) : type_(type) { widget->installEventFilter(this); }
  int Count() const { return count_; }

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    count_ += event->type() == type_;
    return false;
  }

 private:
  QEvent::Type type_;
  int count_ = 0;
};

// openbox, for as long as this lives. It starts once `window` is shown: one that is still
// starting can lose a window mapped meanwhile, but takes in those already there.
class WindowManager {
 public:
  WindowManager() = default;
  WindowManager(const WindowManager&) = delete;
  WindowManager& operator=(const WindowManager&) = delete;
  ~WindowManager() {
    process_.terminate();
    process_.waitForFinished();
  }

  // Whether it framed the window, whose place is then final.
  bool Frame(QWidget& window) {
    window.show();
    if (!QTest::qWaitForWindowExposed(&window)) return false;
    process_.start("openbox", {});
    return process_.waitForStarted() &&
           QTest::qWaitFor([&] { return window.frameGeometry() != window.geometry(); });
  }

 private:
  QProcess process_;
};

// Puts the text into the form's field and presses Enter; once the box is shown, `look` is given
// it, and must close it. Whether it did, within 20 s.
inline bool WhenBoxShown(TForm1& form, const QString& text,
                         const std::function<void(QMessageBox*)>& look) {
  bool seen = false;
  QTimer watch;
  watch.setInterval(20);
  QObject::connect(&watch, &QTimer::timeout, &form, [&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (box == nullptr || !box->isVisible() || seen) return;
    seen = true;
    watch.stop();
    look(box);
  });
  watch.start();
  form.Edit1->setText(text);
  QTest::keyClick(form.Edit1, Qt::Key_Return);
  return QTest::qWaitFor([&] { return seen && QApplication::activeModalWidget() == nullptr; },
                         20000);
}

}  // namespace on_the_desktop
