// A result line that the user can select and copy, with the mouse and, once clicked into, with
// the keyboard, with the usual context menu in the desktop's language; Tab still passes it by.
#pragma once

#include <QLabel>

void MakeSelectable(QLabel* line);
