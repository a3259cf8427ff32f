#include "ui/Application.h"

#include "ui/ErrorBox.h"

bool Application::notify(QObject* receiver, QEvent* event) {
  try {
    return QApplication::notify(receiver, event);
  } catch (...) {
    ShowErrorBox(std::current_exception());
    return false;
  }
}
