// The application object: Qt's own texts in the desktop's language, and no exception leaves
// one of its events.
#pragma once

#include <QApplication>
#include <QTranslator>

class Application : public QApplication {
  Q_OBJECT

 public:
  Application(int& argc, char** argv);

  // Shows any exception an event lets out in the error box, and carries on.
  bool notify(QObject* receiver, QEvent* event) override;

 private:
  QTranslator qtTexts_;
};
