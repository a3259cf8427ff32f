// The result lines on a real X server, driven by its own mouse and keyboard (xdotool): a line
// selected with the mouse is the X selection, one selected with the keyboard goes to the
// clipboard with Ctrl+C, as another program reads them; and a line's context menu speaks the
// desktop's language, as the field's does.
#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QLibraryInfo>
#include <QLocale>
#include <QMenu>
#include <QProcess>
#include <QTest>
#include <QTimer>
#include <QTranslator>
#include <cstdio>
#include <cstring>

#include "ui/Application.h"
#include "ui/ListVordalin.h"

namespace {

constexpr char kReadOption[] = "--print-x-selection";

bool Xdotool(const QStringList& arguments) { return QProcess::execute("xdotool", arguments) == 0; }

bool MoveTo(const QPoint& p) {
  return Xdotool({"mousemove", "--sync", QString::number(p.x()), QString::number(p.y())});
}

}  // namespace

class CopyTheLines : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() {
    form_.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form_));
    // No window manager hands the window the keyboard.
    QVERIFY(Xdotool({"windowfocus", "--sync", QString::number(form_.winId())}));
    QTRY_VERIFY(form_.Edit1->hasFocus());
    QVERIFY(Xdotool({"type", "--delay", "30", "1000"}));
    QVERIFY(Xdotool({"key", "Return"}));
    QTRY_COMPARE(form_.Label4->text(), "Доля простых чисел равна: 0,169");
  }

  // Pressed left of the line's first letter, dragged past its last.
  void mouseSelectionIsTheXSelection() {
    QLabel* line = form_.Label4;
    const QPoint left = line->mapToGlobal(QPoint(1, line->height() / 2));
    const QPoint right = line->mapToGlobal(QPoint(line->width() + 20, line->height() / 2));
    QVERIFY(MoveTo(left));
    QVERIFY(Xdotool({"mousedown", "1"}));
    QVERIFY(MoveTo((left + right) / 2));
    QVERIFY(MoveTo(right));
    QVERIFY(Xdotool({"mouseup", "1"}));
    QTRY_COMPARE(line->selectedText(), line->text());
    QCOMPARE(ReadByAnotherProgram("primary"), line->text());
    // The window shows the same lines as before.
    QCOMPARE(line->text(), "Доля простых чисел равна: 0,169");
  }

  // Clicked into, then all of it selected and copied with the keys.
  void keyboardSelectionCopiesToTheClipboard() {
    QLabel* line = form_.Label2;
    QVERIFY(MoveTo(line->mapToGlobal(QPoint(line->width() / 2, line->height() / 2))));
    QVERIFY(Xdotool({"click", "1"}));
    QTRY_VERIFY(line->hasFocus());
    QVERIFY(Xdotool({"key", "ctrl+a", "ctrl+c"}));
    QTRY_COMPARE(line->selectedText(), line->text());
    QCOMPARE(ReadByAnotherProgram("clipboard"),
             "Среди первых 1000 натуральных чисел существует 169 простых чисел");
    // Tab goes back to the field, the one control in the tab order.
    QVERIFY(Xdotool({"key", "Tab"}));
    QTRY_VERIFY(form_.Edit1->hasFocus());
  }

  // Qt's own words, from the translations the application loads for the desktop's language;
  // Select All, then Copy, from the menu.
  void contextMenuInTheDesktopsLanguage() {
    QTranslator qtTexts;
    QVERIFY2(qtTexts.load(QLocale::system(), "qtbase", "_",
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath)),
             "no Qt translations for this locale (qt6-translations-l10n)");
    const QString copy = qtTexts.translate("QWidgetTextControl", "&Copy");
    const QString all = qtTexts.translate("QWidgetTextControl", "Select All");
    QVERIFY(!copy.isEmpty() && copy != "&Copy" && !all.isEmpty());
    QLabel* line = form_.Label3;
    line->setSelection(0, 0);
    QCOMPARE(ChooseFromMenu(line, all), (QStringList{copy, all}));
    QCOMPARE(line->selectedText(), line->text());
    ChooseFromMenu(line, copy);
    QCOMPARE(ReadByAnotherProgram("clipboard"), "Процент простых чисел равен: 16,9");
  }

 private:
  // Opens the line's menu with the right button, chooses the entry of that text and returns
  // the texts of all its entries.
  QStringList ChooseFromMenu(QLabel* line, const QString& entry) {
    QStringList texts;
    QTimer menuShown;
    menuShown.setInterval(20);
    connect(&menuShown, &QTimer::timeout, this, [&] {
      auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
      if (menu == nullptr || !menu->isVisible() || !texts.isEmpty()) return;
      QAction* chosen = nullptr;
      for (QAction* action : menu->actions()) {
        if (action->isSeparator()) continue;
        texts << action->text();
        if (action->text() == entry) chosen = action;
      }
      menu->close();
      if (chosen != nullptr) chosen->trigger();
    });
    menuShown.start();
    if (!MoveTo(line->mapToGlobal(QPoint(line->width() / 2, line->height() / 2))) ||
        !Xdotool({"click", "3"}) || !QTest::qWaitFor([&] { return !texts.isEmpty(); })) {
      return {"(no menu)"};
    }
    return texts;
  }

  // What another X client reads from the selection or the clipboard: this program answers
  // its request meanwhile, so the event loop runs while it waits.
  QString ReadByAnotherProgram(const QString& which) {
    QProcess reader;
    reader.start(QCoreApplication::applicationFilePath(), {kReadOption, which});
    if (!QTest::qWaitFor([&] { return reader.state() == QProcess::NotRunning; }, 10000)) {
      reader.kill();
      reader.waitForFinished();
      return "(no answer)";
    }
    return QString::fromUtf8(reader.readAllStandardOutput());
  }

  TForm1 form_;
};

int main(int argc, char* argv[]) {
  if (argc == 3 && std::strcmp(argv[1], kReadOption) == 0) {
    QGuiApplication reader(argc, argv);
    const auto mode =
        std::strcmp(argv[2], "primary") == 0 ? QClipboard::Selection : QClipboard::Clipboard;
    std::fputs(QGuiApplication::clipboard()->text(mode).toUtf8().constData(), stdout);
    return 0;
  }
  Application application(argc, argv);
  CopyTheLines test;
  return QTest::qExec(&test, argc, argv);
}

#include "CopyTheLines.moc"
