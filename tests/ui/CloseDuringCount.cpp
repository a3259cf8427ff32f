// Starts a long count in the real window, says "closing" once it runs, and closes the window;
// the test that runs this process times how long it then takes to end.
#include <QProgressBar>
#include <QTest>
#include <QTimer>
#include <cstdio>

#include "ui/Application.h"
#include "ui/ListVordalin.h"

int main(int argc, char* argv[]) {
  Application application(argc, argv);
  TForm1 form;
  form.show();
  QTest::keyClicks(form.Edit1, "999999999");
  QTest::keyClick(form.Edit1, Qt::Key_Return);

  QTimer untilCounting;
  QObject::connect(&untilCounting, &QTimer::timeout, &form, [&] {
    if (form.CountProgress->value() == 0) return;
    untilCounting.stop();
    std::puts("closing");
    std::fflush(stdout);
    form.close();
  });
  untilCounting.start(10);
  QTimer::singleShot(20000, &application, [] { std::exit(2); });
  return application.exec();
}
