#include "ui/SelectableLine.h"

#include <QAction>
#include <QClipboard>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QMenu>

namespace {

// Qt's own words for its text controls' menu, so that the translations the application loads
// give them in the desktop's language, as the field's menu has them.
QString QtText(const char* text) { return QCoreApplication::translate("QWidgetTextControl", text); }

// Copy and Select All, as a read-only text control offers them; Qt 6.4's labels offer a menu
// only over a link. No shortcuts beside them: the keys go to the field.
void ShowMenu(QLabel* line, const QPoint& at) {
  auto* menu = new QMenu(line);
  menu->setAttribute(Qt::WA_DeleteOnClose);
  QAction* copy = menu->addAction(QtText("&Copy"), line, [line] {
    QGuiApplication::clipboard()->setText(line->selectedText());
  });
  copy->setEnabled(line->hasSelectedText());
  menu->addSeparator();
  QAction* all = menu->addAction(QtText("Select All"), line, [line] {
    line->setSelection(0, static_cast<int>(line->text().size()));
  });
  all->setEnabled(!line->text().isEmpty());
  menu->popup(line->mapToGlobal(at));
}

}  // namespace

void MakeSelectable(QLabel* line) {
  line->setTextInteractionFlags(Qt::TextSelectableByMouse);
  // Every key is for the field's filter, even after a click into a line: the field is the one
  // control that takes the keyboard.
  line->setFocusPolicy(Qt::NoFocus);
  line->setContextMenuPolicy(Qt::CustomContextMenu);
  QObject::connect(line, &QLabel::customContextMenuRequested, line,
                   [line](const QPoint& at) { ShowMenu(line, at); });
}
