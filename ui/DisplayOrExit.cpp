/*
 * Holds back Qt's messages while a DisplayOrExit lives and turns a fatal one into a bilingual
 * notice and an exit. The constructor installs Take as Qt's handler, which queues the other
 * messages in a static list, since a plain function pointer carries no object. The destructor puts
 * the earlier handler back and replays the list through it in order.
 */
#include "ui/DisplayOrExit.h"

#include <cstdio>
#include <cstdlib>
#include <utility>

namespace {

// A variable set to the empty string counts as not given.
bool IsSet(const char* value) { return value != nullptr && *value != '\0'; }

// "DISPLAY=:99, WAYLAND_DISPLAY=wayland-0": the names that were given and their values.
std::string Named(const char* display, const char* waylandDisplay, const char* platform) {
  std::string named;
  const std::pair<const char*, const char*> variables[] = {
      {"DISPLAY", display}, {"WAYLAND_DISPLAY", waylandDisplay}, {"QT_QPA_PLATFORM", platform}};
  for (const auto& [name, value] : variables) {
    if (!IsSet(value)) continue;
    if (!named.empty()) named += ", ";
    named = named + name + '=' + value;
  }
  return named;
}

}  // namespace

std::string NoDisplayMessage(const char* display, const char* waylandDisplay,
                             const char* platform) {
  const std::string named = Named(display, waylandDisplay, platform);
  // QT_QPA_PLATFORM=xcb alone already makes this non-empty and selects the second message.
  if (named.empty()) {
    return "vordalin: дисплей не задан (нет ни DISPLAY, ни WAYLAND_DISPLAY), а окну программы "
           "нужен X-сервер или Wayland. Запустите программу из графического сеанса рабочего "
           "стола.\n"
           "vordalin: no display is set (neither DISPLAY nor WAYLAND_DISPLAY), and the "
           "program's window needs an X server or Wayland. Start the program from a graphical "
           "desktop session.\n";
  }
  return "vordalin: не удалось открыть окно на дисплее (" + named +
         "): X-сервер или Wayland по этому адресу не отвечает или не пускает программу. "
         "Запустите программу из графического сеанса рабочего стола или укажите в DISPLAY "
         "(для Wayland в WAYLAND_DISPLAY) дисплей этого сеанса.\n"
         "vordalin: cannot open the window on the display (" +
         named +
         "): no X server or Wayland answers there, or it does not let the program in. Start "
         "the program from a graphical desktop session, or set DISPLAY (for Wayland, "
         "WAYLAND_DISPLAY) to that session's display.\n";
}

DisplayOrExit::DisplayOrExit() : previous_(qInstallMessageHandler(&DisplayOrExit::Take)) {}

DisplayOrExit::~DisplayOrExit() {
  // Must come before the replay: qt_message_output calls the installed handler, and Take would
  // only queue the messages again.
  qInstallMessageHandler(previous_);
  QList<Held> held;
  {
    const std::lock_guard lock(heldLock_);
    // Emptied under the lock but replayed outside it, so the earlier handler never runs with the
    // lock held.
    held = std::exchange(held_, {});
  }
  for (const Held& message : held) {
    const QMessageLogContext context(nullptr, 0, nullptr, message.category.constData());
    qt_message_output(message.type, context, message.text);
  }
}

void DisplayOrExit::Take(QtMsgType type, const QMessageLogContext& context, const QString& text) {
  if (type != QtFatalMsg) {
    const std::lock_guard lock(heldLock_);
    // The category is copied into a QByteArray because the context's pointer need not outlive this
    // call.
    held_.append({type, context.category, text});
    return;
  }
  // Qt's own lines (a plugin "found but not loaded", "reinstalling … may fix this") would
  // mislead: the display, not the installation, is at fault.
  const std::string message = NoDisplayMessage(
      std::getenv("DISPLAY"), std::getenv("WAYLAND_DISPLAY"), std::getenv("QT_QPA_PLATFORM"));
  std::fputs(message.c_str(), stderr);
  // Returning would let Qt abort; _Exit also skips static destructors and atexit handlers while
  // the application is half made.
  std::_Exit(EXIT_FAILURE);
}
