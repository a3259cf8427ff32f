// The result lines on a real X server, driven by its own mouse and keyboard (xdotool): a line
// selected with the mouse is the X selection, and its menu copies that selection to the
// clipboard, as another program reads them; clicking, selecting or copying a line leaves the
// keyboard with the field; and the menus speak the desktop's language and show only shortcuts
// that act.
#include <QCursor>
#include <QLabel>
#include <QLibraryInfo>
#include <QLocale>
#include <QMenu>
#include <QMouseEvent>
#include <QStyleHints>
#include <QTest>
#include <QTimer>
#include <QTranslator>

#include "AnotherXClient.h"
#include "OnTheDesktop.h"
#include "ui/Application.h"
#include "ui/ListVordalin.h"

using on_the_desktop::MoveTo;
using on_the_desktop::Xdotool;

namespace {

const QString kCountLine = "Среди первых 1000 натуральных чисел существует 169 простых чисел";
const QString kShareLine = "Доля простых чисел равна: 0,169";

QPoint Middle(const QWidget* w) { return w->mapToGlobal(w->rect().center()); }

// Pressed left of the line's first letter, dragged to `to` (in the line), released.
bool Drag(QLabel* line, const QPoint& to) {
  const QPoint left = line->mapToGlobal(QPoint(1, line->height() / 2));
  const QPoint right = line->mapToGlobal(to);
  return MoveTo(left) && Xdotool({"mousedown", "1"}) && MoveTo((left + right) / 2) &&
         MoveTo(right) && Xdotool({"mouseup", "1"});
}

// Where the application last saw the pointer move, on any of its windows.
class PointerSeen : public QObject {
 public:
  PointerSeen() { QCoreApplication::instance()->installEventFilter(this); }
  QPoint At() const { return at_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::MouseMove && watched->isWindowType()) {
      at_ = static_cast<QMouseEvent*>(event)->globalPosition().toPoint();
    }
    return false;
  }

 private:
  QPoint at_;
};

// A right click at `p`, never the second of a double click, which closes the menu its press
// opened. Qt takes a press for one when the same button was pressed within the double-click
// interval and it has seen no move past the double-click distance from there since. So the
// pointer first steps aside, away from where it is, by more than twice that distance, until the
// window sees it there: that place or `p` is past it from the last press, wherever that was.
// Both lie in the application's windows.
bool RightClick(const QPoint& p) {
  const int step = 2 * QGuiApplication::styleHints()->mouseDoubleClickDistance() + 1;
  const QPoint aside = p + QPoint(QCursor::pos().x() > p.x() ? -step : step, 0);
  PointerSeen seen;
  if (!MoveTo(aside)) return false;
  if (!QTest::qWaitFor([&] { return seen.At() == aside; }, 5000)) {
    qWarning("the window never saw the pointer at %d,%d", aside.x(), aside.y());
    return false;
  }
  return MoveTo(p) && Xdotool({"click", "3"});
}

// What a menu entry says: its text and, after a tab, the shortcut it shows.
struct Entry {
  QString text;
  QString shortcut;
};

// The keys that type a character, which the field judges in place of their own action: the
// letters with Ctrl type control characters, which it drops.
bool TypesACharacter(const QKeySequence& keys) {
  for (int i = 0; i < keys.count(); ++i) {
    const int key = keys[i].key();
    if ((key >= Qt::Key_Space && key <= Qt::Key_AsciiTilde) || key == Qt::Key_Backspace ||
        key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Escape) {
      return true;
    }
  }
  return false;
}

}  // namespace

class CopyTheLines : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() {
    QVERIFY2(qtTexts_.load(QLocale::system(), "qtbase", "_",
                           QLibraryInfo::path(QLibraryInfo::TranslationsPath)),
             "no Qt translations for this locale (qt6-translations-l10n)");
    form_.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form_));
    // No window manager hands the window the keyboard.
    QVERIFY(Xdotool({"windowfocus", "--sync", QString::number(form_.winId())}));
    QTRY_VERIFY(form_.Edit1->hasFocus());
    QVERIFY(Xdotool({"type", "--delay", "30", "1000"}));
    QVERIFY(Xdotool({"key", "Return"}));
    QTRY_COMPARE(form_.Label4->text(), kShareLine);
  }

  // Pressed left of the line's first letter, dragged past its last.
  void mouseSelectionIsTheXSelection() {
    QLabel* line = form_.Label4;
    QVERIFY(Drag(line, QPoint(line->width() + 20, line->height() / 2)));
    QTRY_COMPARE(line->selectedText(), line->text());
    QCOMPARE(another_client::Read("primary"), line->text());
    // The window shows the same lines as before.
    QCOMPARE(line->text(), kShareLine);
  }

  // Whatever was done to a line, the next digit, Backspace and Enter are the field's, as if
  // the focus had never left it: the digit and Backspace empty the lines, Enter counts.
  void fieldKeepsTheKeyboard_data() {
    QTest::addColumn<QString>("done");
    QTest::newRow("clicked into") << "click";
    QTest::newRow("selected with the mouse") << "select";
    QTest::newRow("copied from its menu") << "copy";
    QTest::newRow("all selected from its menu") << "all";
    QTest::newRow("middle button pressed on it") << "middle";
  }
  void fieldKeepsTheKeyboard() {
    QFETCH(QString, done);
    QLabel* line = form_.Label3;
    if (done == "click") {
      QVERIFY(MoveTo(Middle(line)) && Xdotool({"click", "1"}));
    } else if (done == "select") {
      QVERIFY(Drag(line, QPoint(line->width() / 2, line->height() / 2)));
      QTRY_VERIFY(line->hasSelectedText());
    } else if (done == "copy" || done == "all") {
      line->setSelection(0, 8);
      const QString entry = QtText(done == "copy" ? "&Copy" : "Select All");
      QVERIFY2(!ChooseFromMenu(line, entry).isEmpty(), "no menu");
    } else {
      QVERIFY(MoveTo(Middle(line)) && Xdotool({"click", "2"}));
    }
    QVERIFY(Xdotool({"key", "5"}));
    QTRY_COMPARE(form_.Edit1->text(), "10005");
    QVERIFY(form_.Label2->text().isEmpty() && form_.Label3->text().isEmpty() &&
            form_.Label4->text().isEmpty());
    QVERIFY(Xdotool({"key", "BackSpace"}));
    QTRY_COMPARE(form_.Edit1->text(), "1000");
    QVERIFY(Xdotool({"key", "Return"}));
    QTRY_COMPARE(form_.Label4->text(), kShareLine);
    QVERIFY(form_.Edit1->hasFocus());
  }

  // The menu copies what is selected, not the whole line.
  void copyTakesTheSelection() {
    QLabel* line = form_.Label2;
    QVERIFY(Drag(line, QPoint(line->width() / 2, line->height() / 2)));
    QTRY_VERIFY(line->hasSelectedText());
    const QString part = line->selectedText();
    QVERIFY2(part.size() < line->text().size() && line->text().startsWith(part), qPrintable(part));
    QVERIFY2(!ChooseFromMenu(line, QtText("&Copy")).isEmpty(), "no menu");
    QCOMPARE(another_client::Read("clipboard"), part);
  }

  // Qt's own words, from the translations the application loads for the desktop's language,
  // with no shortcut beside them, since a line never has the keys; Select All, then Copy.
  void contextMenuInTheDesktopsLanguage() {
    const QString copy = QtText("&Copy");
    const QString all = QtText("Select All");
    QVERIFY(copy != "&Copy" && !all.isEmpty());
    QLabel* line = form_.Label3;
    line->setSelection(0, 0);
    const QList<Entry> entries = ChooseFromMenu(line, all);
    QCOMPARE(entries.size(), 2);
    QCOMPARE(entries[0].text, copy);
    QCOMPARE(entries[1].text, all);
    for (const Entry& entry : entries) QVERIFY2(entry.shortcut.isEmpty(), qPrintable(entry.text));
    QCOMPARE(line->selectedText(), line->text());
    QVERIFY2(!ChooseFromMenu(line, copy).isEmpty(), "no menu");
    QCOMPARE(another_client::Read("clipboard"), "Процент простых чисел равен: 16,9");
  }

  // The field's own menu names only keys that do what it says: the keys that type a character
  // go to the filter instead. Shift+Insert pastes, as its Paste says.
  void fieldMenuShowsOnlyKeysThatAct() {
    const QList<Entry> entries = ChooseFromMenu(form_.Edit1, {});
    QVERIFY(entries.size() >= 5);
    QStringList dead;
    bool pasteShown = false;
    for (const Entry& entry : entries) {
      if (entry.shortcut.isEmpty()) continue;
      const QKeySequence keys = QKeySequence::fromString(entry.shortcut, QKeySequence::NativeText);
      if (keys.isEmpty() || TypesACharacter(keys)) dead << entry.text + u' ' + entry.shortcut;
      pasteShown |= keys == QKeySequence(Qt::SHIFT | Qt::Key_Insert);
    }
    QVERIFY2(dead.isEmpty(), qPrintable(dead.join(", ")));
    QVERIFY(pasteShown);
    QVERIFY(form_.Edit1->hasFocus());
  }

 private:
  QString QtText(const char* text) { return qtTexts_.translate("QWidgetTextControl", text); }

  // Opens the control's menu with the right button, chooses the entry of that text (if any)
  // and returns all its entries; none if no menu opened.
  QList<Entry> ChooseFromMenu(QWidget* control, const QString& text) {
    QList<Entry> entries;
    QTimer menuShown;
    menuShown.setInterval(20);
    connect(&menuShown, &QTimer::timeout, this, [&] {
      auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
      if (menu == nullptr || !menu->isVisible() || !entries.isEmpty()) return;
      QAction* chosen = nullptr;
      for (QAction* action : menu->actions()) {
        if (action->isSeparator()) continue;
        const QStringList parts = action->text().split(u'\t');
        const QString shown =
            parts.size() > 1 ? parts[1] : action->shortcut().toString(QKeySequence::NativeText);
        entries.append({parts[0], shown});
        if (parts[0] == text) chosen = action;
      }
      menu->close();
      if (chosen != nullptr) chosen->trigger();
    });
    menuShown.start();
    if (!RightClick(Middle(control)) || !QTest::qWaitFor([&] { return !entries.isEmpty(); })) {
      return {};
    }
    return entries;
  }

  QTranslator qtTexts_;
  TForm1 form_;
};

int main(int argc, char* argv[]) {
  if (another_client::ReadIfAsked(argc, argv)) return 0;
  Application application(argc, argv);
  CopyTheLines test;
  return QTest::qExec(&test, argc, argv);
}

#include "CopyTheLines.moc"
