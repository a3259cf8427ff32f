// The application's title, which captions the error box, from the executable's name.
#pragma once

#include <QString>

// The file name without its directory, cut at the first ".", every character after the first
// in lower case: "/usr/bin/VORDALIN.bin" gives "Vordalin".
QString ApplicationTitle(const QString& executablePath);

// The title of the running program.
QString ApplicationTitle();
