// The field's context menu: Qt's own, in the desktop's language, naming beside its entries
// only the keys that do what they say in the field.
#pragma once

#include <QLineEdit>

void ShowOnlyActingShortcuts(QLineEdit* field);
