// Starts a long count in the real window, says "closing" once it runs, and closes the window;
// the test that runs this process times how long it then takes to end.
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <cstdio>

#include "ui/Application.h"
#include "ui/ListVordalin.h"

int main(int argc, char* argv[]) {
  Application application(argc, argv);
  TForm1 form;
  form.show();
  QTest::keyClicks(form.Edit1, "2147483647");
  QTest::keyClick(form.Edit1, Qt::Key_Return);
  // The count's first report to reach the window shows its thread runs.
  if (!QSignalSpy(form.findChild<RunningCount*>(), &RunningCount::Progressed).wait(20000)) {
    return 2;
  }
  std::puts("closing");
  std::fflush(stdout);
  QTimer::singleShot(0, &form, &TForm1::close);
  return application.exec();
}
