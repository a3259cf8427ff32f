// A result line that the user can select with the mouse and copy, with the usual context menu
// in the desktop's language; the keyboard stays with the field.
#pragma once

#include <QLabel>

void MakeSelectable(QLabel* line);
