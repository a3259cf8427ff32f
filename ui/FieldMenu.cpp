#include "ui/FieldMenu.h"

#include <QAction>
#include <QKeySequence>
#include <QMenu>
#include <array>
#include <bit>

namespace {

// A key that types a character goes to the field's filter, which takes digits, Backspace and
// Enter only: with Ctrl a letter types a control character, which it drops.
bool TypesACharacter(const QKeySequence& keys) {
  for (int i = 0; i < keys.count(); ++i) {
    const Qt::Key key = keys[i].key();
    if ((key >= Qt::Key_Space && key <= Qt::Key_AsciiTilde) || key == Qt::Key_Backspace ||
        key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Escape) {
      return true;
    }
  }
  return false;
}

// A key a PC keyboard has: Qt also binds the editing keys of Sun's (F14 for Undo, F18 for
// Paste).
bool OnAPcKeyboard(const QKeySequence& keys) {
  for (int i = 0; i < keys.count(); ++i) {
    if (keys[i].key() >= Qt::Key_F13 && keys[i].key() <= Qt::Key_F35) return false;
  }
  return true;
}

int Modifiers(const QKeySequence& keys) {
  return keys.isEmpty() ? 0 : std::popcount(keys[0].keyboardModifiers().toInt());
}

// Qt names the first of an entry's keys after a tab ("Paste\tCtrl+V"); where others of them
// act, the menu names the one with the fewest modifiers (Shift+Insert), and where none does,
// none.
void NameActingKey(QAction* action) {
  constexpr std::array kEntries{QKeySequence::Undo, QKeySequence::Redo,  QKeySequence::Cut,
                                QKeySequence::Copy, QKeySequence::Paste, QKeySequence::SelectAll};
  const qsizetype tab = action->text().indexOf(u'\t');
  if (tab < 0) return;
  const QString entry = action->text().first(tab);
  const QString named = action->text().sliced(tab + 1);
  QList<QKeySequence> keys{QKeySequence::fromString(named, QKeySequence::NativeText)};
  for (const QKeySequence::StandardKey standard : kEntries) {
    if (QKeySequence(standard).toString(QKeySequence::NativeText) == named) {
      keys = QKeySequence::keyBindings(standard);
    }
  }
  QKeySequence acting;
  for (const QKeySequence& key : keys) {
    if (key.isEmpty() || TypesACharacter(key) || !OnAPcKeyboard(key)) continue;
    if (acting.isEmpty() || Modifiers(key) < Modifiers(acting)) acting = key;
  }
  action->setText(acting.isEmpty() ? entry
                                   : entry + u'\t' + acting.toString(QKeySequence::NativeText));
}

}  // namespace

void ShowOnlyActingShortcuts(QLineEdit* field) {
  field->setContextMenuPolicy(Qt::CustomContextMenu);
  QObject::connect(field, &QWidget::customContextMenuRequested, field, [field](const QPoint& at) {
    QMenu* menu = field->createStandardContextMenu();
    menu->setAttribute(Qt::WA_DeleteOnClose);
    for (QAction* action : menu->actions()) NameActingKey(action);
    menu->popup(field->mapToGlobal(at));
  });
}
