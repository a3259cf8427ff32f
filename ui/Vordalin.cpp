// Start-up: the application with its error box, the one window Form1, the event loop.
#include "ui/Application.h"
#include "ui/ListVordalin.h"

int main(int argc, char* argv[]) {
  Application application(argc, argv);
  TForm1 Form1;
  Form1.show();
  return application.exec();
}
