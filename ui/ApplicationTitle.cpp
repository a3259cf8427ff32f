/*
 * Turns an executable's path into a title by string work alone.
 */
#include "ui/ApplicationTitle.h"

#include <QCoreApplication>
#include <QFileInfo>

QString ApplicationTitle(const QString& executablePath) {
  QString name = QFileInfo(executablePath).fileName();
  name.truncate(name.indexOf(u'.') < 0 ? name.size() : name.indexOf(u'.'));
  // ".run" is cut to nothing, and first(1) needs a character.
  if (name.isEmpty()) return name;
  return name.first(1) + name.sliced(1).toLower();
}

QString ApplicationTitle() { return ApplicationTitle(QCoreApplication::applicationFilePath()); }
