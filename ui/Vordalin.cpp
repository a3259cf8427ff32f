// Start-up: the application with its error box, the one window Form1, the event loop.
#include <algorithm>
#include <optional>

#include "ui/Application.h"
#include "ui/ApplicationTitle.h"
#include "ui/DisplayOrExit.h"
#include "ui/ListVordalin.h"

int main(int argc, char* argv[]) {
  // The program takes no arguments: Qt's own (-qwindowtitle, -stylesheet, …) would change the
  // window, so the application is given the program's name alone.
  int nameOnlyCount = std::min(argc, 1);
  char* nameOnly[] = {argv[0], nullptr};
  std::optional<Application> application;
  {
    const DisplayOrExit orExit;
    application.emplace(nameOnlyCount, nameOnly);
  }
  TForm1 Form1;
  // The task bar labels the window with its icon text.
  Form1.setWindowIconText(ApplicationTitle());
  Form1.show();
  return application->exec();
}
