// The application object; no exception leaves one of its events.
#pragma once

#include <QApplication>

class Application : public QApplication {
  Q_OBJECT

 public:
  using QApplication::QApplication;

  // Shows any exception an event lets out in the error box, and carries on.
  bool notify(QObject* receiver, QEvent* event) override;
};
