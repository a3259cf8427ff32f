#include "ui/SelectableLine.h"

#include <QAction>
#include <QClipboard>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QKeySequence>
#include <QMenu>

namespace {

// Qt's own words for its text controls' menu, so that the translations the application loads
// give them in the desktop's language, as the field's menu has them.
QString QtText(const char* text) { return QCoreApplication::translate("QWidgetTextControl", text); }

// Copy and Select All, as a read-only text control offers them; Qt 6.4's labels offer a menu
// only over a link.
void ShowMenu(QLabel* line, const QPoint& at) {
  auto* menu = new QMenu(line);
  menu->setAttribute(Qt::WA_DeleteOnClose);
  QAction* copy = menu->addAction(QtText("&Copy"), line, [line] {
    QGuiApplication::clipboard()->setText(line->selectedText());
  });
  copy->setShortcut(QKeySequence::Copy);
  copy->setEnabled(line->hasSelectedText());
  menu->addSeparator();
  QAction* all = menu->addAction(QtText("Select All"), line, [line] {
    line->setSelection(0, static_cast<int>(line->text().size()));
  });
  all->setShortcut(QKeySequence::SelectAll);
  all->setEnabled(!line->text().isEmpty());
  menu->popup(line->mapToGlobal(at));
}

}  // namespace

void MakeSelectable(QLabel* line) {
  line->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
  // Keyboard selection needs the focus, which only a click gives: the field stays the one
  // control in the tab order.
  line->setFocusPolicy(Qt::ClickFocus);
  line->setContextMenuPolicy(Qt::CustomContextMenu);
  QObject::connect(line, &QLabel::customContextMenuRequested, line,
                   [line](const QPoint& at) { ShowMenu(line, at); });
}
