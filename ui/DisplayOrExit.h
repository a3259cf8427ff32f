// Opening the display: where Qt reaches no window system, the program says so in the window's
// language and in the one a console speaks by default, and ends with status 1, in place of
// Qt's abort with its advice to reinstall.
#pragma once

#include <QList>
#include <QString>
#include <QtGlobal>
#include <mutex>
#include <string>

// What the program says when it cannot open its window, given DISPLAY, WAYLAND_DISPLAY and
// QT_QPA_PLATFORM (null where unset): none named, or the ones named and unreachable.
std::string NoDisplayMessage(const char* display, const char* waylandDisplay, const char* platform);

// Held while the application object is made: Qt's messages wait until the display is open,
// and a fatal one, which Qt sends when it reaches no window system, ends the program with
// NoDisplayMessage and status 1.
class DisplayOrExit {
 public:
  DisplayOrExit();
  ~DisplayOrExit();
  DisplayOrExit(const DisplayOrExit&) = delete;
  DisplayOrExit& operator=(const DisplayOrExit&) = delete;

 private:
  struct Held {
    QtMsgType type;
    QByteArray category;
    QString text;
  };
  static void Take(QtMsgType type, const QMessageLogContext& context, const QString& text);

  // Qt's own threads may speak while the application is made.
  static inline std::mutex heldLock_;
  static inline QList<Held> held_;
  QtMessageHandler previous_;
};
