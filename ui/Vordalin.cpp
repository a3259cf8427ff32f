// Start-up: the application with its error box, the one window Form1, the event loop.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <initializer_list>

#include "ui/Application.h"
#include "ui/ApplicationTitle.h"
#include "ui/ListVordalin.h"

namespace {

// Qt finds the window system by these; with none set it aborts, advising a reinstall.
bool DisplayNamed() {
  for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) {
    const char* value = std::getenv(name);
    if (value != nullptr && *value != '\0') return true;
  }
  return false;
}

// In the window's language and in the one a console speaks by default.
constexpr char kNoDisplay[] =
    "vordalin: дисплей не найден (не заданы ни DISPLAY, ни WAYLAND_DISPLAY), а окну программы "
    "нужен X-сервер или Wayland. Без дисплея её можно запустить на виртуальном X-сервере: "
    "xvfb-run -a vordalin\n"
    "vordalin: no display found (neither DISPLAY nor WAYLAND_DISPLAY is set), and the program's "
    "window needs an X server or Wayland. Without a display, run it on a virtual X server: "
    "xvfb-run -a vordalin\n";

}  // namespace

int main(int argc, char* argv[]) {
  if (!DisplayNamed()) {
    std::fputs(kNoDisplay, stderr);
    return EXIT_FAILURE;
  }
  // The program takes no arguments: Qt's own (-qwindowtitle, -stylesheet, …) would change the
  // window, so the application is given the program's name alone.
  int nameOnlyCount = std::min(argc, 1);
  char* nameOnly[] = {argv[0], nullptr};
  Application application(nameOnlyCount, nameOnly);
  TForm1 Form1;
  // The task bar labels the window with its icon text.
  Form1.setWindowIconText(ApplicationTitle());
  Form1.show();
  return application.exec();
}
