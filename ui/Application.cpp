#include "ui/Application.h"

#include <QLibraryInfo>
#include <QLocale>

#include "ui/ErrorBox.h"

Application::Application(int& argc, char** argv) : QApplication(argc, argv) {
  // Docks and Wayland compositors find the window's desktop entry, and with it its icon, by
  // this name.
  setDesktopFileName(QStringLiteral(VORDALIN_APP_ID));
  // The field's context menu and the box's button are Qt's; where the machine has Qt's
  // translations (qt6-translations-l10n), they speak the desktop's language, Russian on a
  // Russian desktop.
  if (qtTexts_.load(QLocale::system(), QStringLiteral("qtbase"), QStringLiteral("_"),
                    QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
    installTranslator(&qtTexts_);
  }
}

bool Application::notify(QObject* receiver, QEvent* event) {
  try {
    return QApplication::notify(receiver, event);
  } catch (...) {
    // The box goes over the window whose event failed, else over the one the user works in.
    QWidget* owner = receiver->isWidgetType() ? static_cast<QWidget*>(receiver)->window()
                                              : QApplication::activeWindow();
    ShowErrorBox(std::current_exception(), owner);
    return false;
  }
}
