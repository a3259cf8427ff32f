// The main window driven through its real form on the offscreen platform: the key filter,
// the result lines on Enter, the error box, and the count that runs after Enter, on a count
// and a clock the tests move themselves.
#include <QtCore/private/qlocale_p.h>
#include <QClipboard>
#include <QFontInfo>
#include <QLibraryInfo>
#include <QLocale>
#include <QMenu>
#include <QProcess>
#include <QProgressBar>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTranslator>
#include <chrono>
#include <memory>

#include "WindowTestSupport.h"
#include "calc/Exceptions.h"
#include "ui/Application.h"
#include "ui/ApplicationTitle.h"

namespace {

// A count the fake counter holds until the test ends it; nine digits leave room for a tenth.
const QString kHeldCount = QStringLiteral("100000000");

// The first character alone, as the separator tests expect: a system decimal point of ";," gives
// ";". front() needs a string with at least one character in it.
QChar SystemSeparator() { return QLocale::system().decimalPoint().front(); }

// Lines as written with a comma, in the separator this run expects.
QStringList WithSeparator(QStringList lines, QChar separator) {
  // Each comma in a line is replaced, which is right only while the fixed wording of LinesFor has
  // none of its own; a caption with a comma in it would be changed too. With a comma as separator
  // the lines come back as they went in.
  for (QString& line : lines) line.replace(u',', separator);
  return lines;
}

// In the order of Label2, Label3 and Label4. `n` is the number after conversion, not the text
// typed: "0000000005" is shown as 5 and "$A" as 10. `k` counts 1 among the primes, so 4 gives 3
// (1, 2 and 3) and 10 gives 5.
QStringList LinesFor(const QString& n, const QString& k, const QString& p, const QString& q) {
  return {"Среди первых " + n + " натуральных чисел существует " + k + " простых чисел",
          "Процент простых чисел равен: " + p, "Доля простых чисел равна: " + q};
}

// Texts the program never shows itself, and a different one for each label, so that a line left
// alone can be told from one that was cleared, rewritten or put into the wrong label.
const QStringList kOld{"old 2", "old 3", "old 4"};
const QStringList kEmpty{"", "", ""};

// The seconds the bar's text says are left, or -1 while it says nothing of them.
int SecondsLeft(const QString& barText) {
  // The three parts are optional, and one that is absent captures nothing, which toInt() turns
  // into 0. "1 ч 20 мин" gives 1 * 3600 + 20 * 60 = 4800, and "30 с" gives 30. The pattern has no
  // space between minutes and seconds, so a text with both, written apart, does not match and
  // gives -1.
  static const QRegularExpression left(
      "^\\d+ % — осталось около (?:(\\d+) ч ?)?(?:(\\d+) мин)?(?:(\\d+) с)?$");
  const QRegularExpressionMatch match = left.match(barText);
  if (!match.hasMatch()) return -1;
  return match.captured(1).toInt() * 3600 + match.captured(2).toInt() * 60 +
         match.captured(3).toInt();
}

// Answers the system locale's decimal point while it lives.
class SystemDecimalPoint : public QSystemLocale {
 public:
  // The object is handed to nobody: constructing the QSystemLocale base is what makes Qt ask it.
  // It must therefore stay in scope for as long as the changed separator is needed.
  explicit SystemDecimalPoint(QString point) : point_(std::move(point)) {}
  // Only the decimal point is answered here; every other question goes on to the base class, so
  // the language and the rest of the locale stay as they were. QSystemLocale is private to Qt, and
  // its signatures may change between Qt releases.
  QVariant query(QueryType type, QVariant in) const override {
    return type == DecimalPoint ? QVariant(point_) : QSystemLocale::query(type, in);
  }

 private:
  QString point_;
};

}  // namespace

// The tests type into Edit1 and read the three labels. A count runs on its own thread, so its
// results are awaited with QTRY_ macros, while what the key handler must do itself is checked at
// once. Numbers up to FakeCounter::kAnsweredUpTo are really counted; kHeldCount lies above it and
// waits for the test. Several tests rely on a fresh form and counter, since they compare Calls()
// with a fixed number.
class ListVordalinTest : public WindowTest {
  Q_OBJECT

 private slots:
  // Fixes the geometry that layoutScalesWithTextHeight multiplies: a control moved here needs new
  // expected values there as well.
  void designedForm() {
    QCOMPARE(form_->windowTitle(),
             "Процент простых чисел через сумму делителей. " VORDALIN_HOMEPAGE_URL);
    // QIcon gives a smaller pixmap when it has no larger one, and an empty one when there is no
    // icon, so equality shows that the icon exists and offers at least 32 pixels.
    QCOMPARE(form_->windowIcon().pixmap(32, 32).size(), QSize(32, 32));
    // pixelSize() is -1 for a font whose size was set in points, so these checks also require
    // sizes set in pixels. family() is the name asked for, not the font found for it, which is why
    // the text height check below reports QFontInfo's family.
    const auto font = [](QWidget* w) {
      return w->font().family() + ' ' + QString::number(w->font().pixelSize()) + "px";
    };
    QCOMPARE(font(form_.get()), "Times New Roman 21px");
    QCOMPARE(font(form_->Label1), "Times New Roman 21px");
    QCOMPARE(font(form_->Edit1), "Times New Roman 37px");
    QCOMPARE(font(form_->Label2), "Times New Roman 16px");
    QCOMPARE(font(form_->Label3), "Times New Roman 21px");
    QCOMPARE(font(form_->Label4), "Times New Roman 27px");
    QCOMPARE(form_->Label2->palette().color(QPalette::WindowText), QColor(Qt::black));
    // The fonts here give the form the text height it was designed at, so nothing is scaled.
    QVERIFY2(qRound(QFontMetricsF(form_->font()).height()) == 23,
             qPrintable(QFontInfo(form_->font()).family()));
    QCOMPARE(form_->Label1->pos(), QPoint(32, 24));
    QCOMPARE(form_->Edit1->geometry(), QRect(216, 64, 201, 50));
    QCOMPARE(form_->Label2->pos(), QPoint(16, 144));
    QCOMPARE(form_->Label3->pos(), QPoint(16, 192));
    QCOMPARE(form_->Label4->pos(), QPoint(16, 248));
    QCOMPARE(form_->CountProgress->geometry(), QRect(16, 312, 657, 25));
    // Plain text keeps a caption from being read as markup, and without the Tab bit in their focus
    // policy the labels are passed over by the Tab key.
    for (QLabel* label : {form_->Label1, form_->Label2, form_->Label3, form_->Label4}) {
      QCOMPARE(label->textFormat(), Qt::PlainText);
      QVERIFY(!(label->focusPolicy() & Qt::TabFocus));
    }
    QCOMPARE(form_->focusWidget(), form_->Edit1);
    QVERIFY(form_->CountProgress->isHidden());
  }

  // The field's context menu is Qt's own: in the desktop's font, not the field's, and in the
  // desktop's language (Russian here) where the machine has Qt's translations.
  void contextMenuInTheDesktopsFontAndLanguage() {
    const QPoint at(5, 5);
    // The event goes straight to the field and is handled before sendEvent returns, so the menu is
    // already the active popup on the next line.
    QContextMenuEvent request(QContextMenuEvent::Mouse, at, form_->Edit1->mapToGlobal(at));
    QApplication::sendEvent(form_->Edit1, &request);
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    QVERIFY(menu);
    // A failed QCOMPARE or QVERIFY returns from the test on the spot. The guard closes the popup
    // on those paths too, so that it does not stay open into the tests that follow.
    const auto closeMenu = qScopeGuard([menu] { menu->close(); });
    QCOMPARE(menu->font(), QApplication::font(menu));
    QVERIFY(menu->font() != form_->Edit1->font());
    // This translator is loaded only to look up the expected word and is never installed, so it
    // cannot itself change the menu's language. Where no translation file loads, Qt's English
    // source text is expected.
    QTranslator qtTexts;
    const QString undo = qtTexts.load(QLocale::system(), "qtbase", "_",
                                      QLibraryInfo::path(QLibraryInfo::TranslationsPath))
                             ? qtTexts.translate("QLineEdit", "&Undo")
                             : "&Undo";
    QVERIFY(!undo.isEmpty());
    // An action in this menu may carry its shortcut after a tab, as in "&Undo\tCtrl+Z"; only the
    // part before the tab is compared.
    QCOMPARE(menu->actions().value(0)->text().section(u'\t', 0, 0), undo);
  }

  // Every control's place scales with the form's text height where it is not the designed 23.
  void layoutScalesWithTextHeight_data() {
    QTest::addColumn<int>("textHeight");
    QTest::addColumn<QPoint>("prompt");
    QTest::addColumn<QRect>("field");
    QTest::addColumn<QPoint>("countLine");
    QTest::addColumn<QPoint>("percentageLine");
    QTest::addColumn<QPoint>("shareLine");
    QTest::addColumn<QRect>("bar");
    // Each designed number times the text height over 23: here 69 / 23 = 3, so the prompt at 32,
    // 24 goes to 96, 72 and the field's 201 x 50 becomes 603 x 150.
    QTest::newRow("three times") << 69 << QPoint(96, 72) << QRect(648, 192, 603, 150)
                                 << QPoint(48, 432) << QPoint(48, 576) << QPoint(48, 744)
                                 << QRect(48, 936, 1971, 75);
    // The fraction is dropped, not rounded: 32 * 30 / 23 = 41.7 gives 41. Widths are cut on their
    // own rather than taken from a scaled right edge: the bar's 657 becomes 856 (from 856.96), so
    // its end is at 20 + 856 = 876, though 673 * 30 / 23 would give 877.
    QTest::newRow("30/23, cut to whole pixels")
        << 30 << QPoint(41, 31) << QRect(281, 83, 262, 65) << QPoint(20, 187) << QPoint(20, 250)
        << QPoint(20, 323) << QRect(20, 406, 856, 32);
    QTest::newRow("smaller, 16/23")
        << 16 << QPoint(22, 16) << QRect(150, 44, 139, 34) << QPoint(11, 100) << QPoint(11, 133)
        << QPoint(11, 172) << QRect(11, 217, 457, 17);
  }
  void layoutScalesWithTextHeight() {
    QFETCH(int, textHeight);
    QFETCH(QPoint, prompt);
    QFETCH(QRect, field);
    QFETCH(QPoint, countLine);
    QFETCH(QPoint, percentageLine);
    QFETCH(QPoint, shareLine);
    QFETCH(QRect, bar);
    SetFormTextHeight(textHeight);
    // A failed check inside a helper returns only from the helper. Without this test the caller
    // would go on with a form that is not in the state it needs; the same line follows the calls
    // of StartHeldCount.
    if (QTest::currentTestFailed()) return;
    QCOMPARE(form_->Label1->pos(), prompt);
    QCOMPARE(form_->Edit1->geometry(), field);
    QCOMPARE(form_->Label2->pos(), countLine);
    QCOMPARE(form_->Label3->pos(), percentageLine);
    QCOMPARE(form_->Label4->pos(), shareLine);
    QCOMPARE(form_->CountProgress->geometry(), bar);
    // The prompt, in the form's font, still fits its text.
    VerifyLabelsFitTheirText();
  }

  // Made smaller than its controls, the window scrolls to them; at its designed size it has
  // no scroll bars.
  void scrollsWhenSmallerThanItsControls() {
    auto* scroll = form_->findChild<QScrollArea*>();
    QVERIFY(scroll);
    // The scroll area between the form and its controls must not change which window the controls
    // belong to.
    QCOMPARE(form_->Edit1->window(), form_.get());
    QVERIFY(!scroll->horizontalScrollBar()->isVisible());
    QVERIFY(!scroll->verticalScrollBar()->isVisible());
    form_->resize(300, 150);
    // The scroll bars appear once the resize has been laid out, which takes a turn of the event
    // loop, hence the retry.
    QTRY_VERIFY(scroll->horizontalScrollBar()->isVisible());
    QVERIFY(scroll->verticalScrollBar()->isVisible());
    scroll->horizontalScrollBar()->setValue(scroll->horizontalScrollBar()->maximum());
    // Scrolled to its end, the page must show the prompt's right edge. The window is 300 wide, so
    // at least the part of the prompt beyond 300 pixels has to be reachable by scrolling.
    QVERIFY(scroll->horizontalScrollBar()->maximum() >= form_->Label1->geometry().right() - 300);
    form_->resize(705, 410);
    QTRY_VERIFY(!scroll->horizontalScrollBar()->isVisible());
  }

  // The bar takes room only while it shows: a window just big enough for the other controls
  // scrolls only during a count.
  void hiddenBarTakesNoRoom() {
    auto* scroll = form_->findChild<QScrollArea*>();
    QVERIFY(scroll);
    // Posted events are delivered first, so that a layout change still in the queue is carried out
    // before the scroll bars are read; otherwise the answer could be that of the layout before.
    const auto scrolls = [scroll] {
      QCoreApplication::sendPostedEvents();
      return scroll->horizontalScrollBar()->isVisible() || scroll->verticalScrollBar()->isVisible();
    };
    // right() and bottom() name the last pixel inside a rectangle, so adding 8 leaves 7 free
    // pixels beyond the prompt and beyond the last line.
    const QSize fitting(form_->Label1->geometry().right() + 8,
                        form_->Label4->geometry().bottom() + 8);
    // The test's own premise: the bar, whose last row is 312 + 25 - 1 = 336 in the designed form,
    // must reach below this window. If it fitted, the checks that follow would say nothing about
    // its room.
    QVERIFY(form_->CountProgress->geometry().bottom() > fitting.height());
    form_->resize(fitting);
    // The viewport has the whole window's size only when neither scroll bar takes a strip of it.
    QTRY_COMPARE(scroll->viewport()->size(), fitting);
    QVERIFY(!scrolls());
    StartHeldCount();
    if (QTest::currentTestFailed()) return;
    QTRY_VERIFY(scrolls());
    QTest::keyClick(form_->Edit1, Qt::Key_Escape);
    QTRY_COMPARE(scroll->viewport()->size(), fitting);
    QVERIFY(!scrolls());
  }

  // Each row of the filter: the field before, the character event, the field after, and what
  // the labels then hold ("cleared", "kept" or "results" for the text before).
  void filter_data() {
    // The number after L in a row's name is the length of the text before. Key code and character
    // are separate columns because the filter is tested on the character: Ctrl+H carries "\b" and
    // must act as Backspace, Ctrl+M carries "\r" and must act as Enter.
    QTest::addColumn<QString>("before");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("after");
    QTest::addColumn<QString>("labels");
    const int none = Qt::NoModifier;
    const int ctrl = Qt::ControlModifier;
    const QString ten = "1234567890";
    // The return type is spelled out because a lambda would otherwise return QTestData by value,
    // and it cannot be copied.
    const auto row = [](const char* name) -> QTestData& { return QTest::newRow(name); };
    // Backspace clears the lines even with nothing to delete: the clearing follows the key
    // accepted, not a change in the text.
    row("L=0 Backspace") << "" << int(Qt::Key_Backspace) << none << "\b"
                         << ""
                         << "cleared";
    row("L=0 digit 1") << "" << int(Qt::Key_1) << none << "1"
                       << "1"
                       << "cleared";
    row("L=0 digit 9") << "" << int(Qt::Key_9) << none << "9"
                       << "9"
                       << "cleared";
    // A leading zero is refused, and a refused key leaves the lines alone.
    // zeroShowsFirstLineThenDivisionBox has to reach 0 by editing for this reason.
    row("L=0 digit 0") << "" << int(Qt::Key_0) << none << "0"
                       << ""
                       << "kept";
    row("L=0 Enter") << "" << int(Qt::Key_Return) << none << "\r"
                     << ""
                     << "kept";
    row("L=0 letter") << "" << int(Qt::Key_A) << none << "a"
                      << ""
                      << "kept";
    row("L=0 Ctrl+H") << "" << int(Qt::Key_H) << ctrl << "\b"
                      << ""
                      << "cleared";
    row("L=0 Ctrl+M") << "" << int(Qt::Key_M) << ctrl << "\r"
                      << ""
                      << "kept";
    row("L=2 Backspace") << "12" << int(Qt::Key_Backspace) << none << "\b"
                         << "1"
                         << "cleared";
    row("L=2 Ctrl+H") << "12" << int(Qt::Key_H) << ctrl << "\b"
                      << "1"
                      << "cleared";
    row("L=1 Enter") << "5" << int(Qt::Key_Return) << none << "\r"
                     << "5"
                     << "results";
    row("L=1 keypad Enter") << "5" << int(Qt::Key_Enter) << int(Qt::KeypadModifier) << "\r"
                            << "5"
                            << "results";
    row("L=1 Ctrl+M") << "5" << int(Qt::Key_M) << ctrl << "\r"
                      << "5"
                      << "results";
    row("L=1 digit 0") << "1" << int(Qt::Key_0) << none << "0"
                       << "10"
                       << "cleared";
    // Ctrl held down does not matter when the character that arrives is a digit.
    row("L=1 Ctrl+digit") << "1" << int(Qt::Key_2) << ctrl << "2"
                          << "12"
                          << "cleared";
    row("L=9 digit") << "123456789" << int(Qt::Key_0) << none << "0" << ten << "cleared";
    row("L=1 letter") << "1" << int(Qt::Key_A) << none << "a"
                      << "1"
                      << "kept";
    row("L=1 space") << "1" << int(Qt::Key_Space) << none << " "
                     << "1"
                     << "kept";
    row("L=1 minus") << "1" << int(Qt::Key_Minus) << none << "-"
                     << "1"
                     << "kept";
    // Digits of other scripts are refused, so a test such as QChar::isDigit(), which accepts them,
    // would be too wide for the filter. Key code 0 stands beside the character because these have
    // no key of their own.
    row("L=1 Arabic-Indic three") << "1" << 0 << none << "٣"
                                  << "1"
                                  << "kept";
    row("L=1 fullwidth five") << "1" << 0 << none << "５"
                              << "1"
                              << "kept";
    row("L=1 Ctrl+V") << "1" << int(Qt::Key_V) << ctrl << "\x16"
                      << "1"
                      << "kept";
    row("L=1 Ctrl+J") << "1" << int(Qt::Key_J) << ctrl << "\n"
                      << "1"
                      << "kept";
    row("L=1 Escape") << "1" << int(Qt::Key_Escape) << none << "\x1b"
                      << "1"
                      << "kept";
    // At ten characters another digit is refused, while Backspace and Enter still work. The rows
    // with twelve show that a longer text, which typing cannot produce, can still be shortened but
    // not extended.
    row("L=10 Backspace") << ten << int(Qt::Key_Backspace) << none << "\b"
                          << "123456789"
                          << "cleared";
    row("L=10 Enter") << "0000000005" << int(Qt::Key_Return) << none << "\r"
                      << "0000000005"
                      << "results";
    row("L=10 digit") << ten << int(Qt::Key_1) << none << "1" << ten << "kept";
    row("L=10 letter") << ten << int(Qt::Key_A) << none << "a" << ten << "kept";
    row("L=12 Backspace") << ten + "12" << int(Qt::Key_Backspace) << none << "\b" << ten + "1"
                          << "cleared";
    row("L=12 digit") << ten + "12" << int(Qt::Key_3) << none << "3" << ten + "12"
                      << "kept";
  }
  void filter() {
    QFETCH(QString, before);
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(QString, typed);
    QFETCH(QString, after);
    QFETCH(QString, labels);
    // Ctrl+V must not paste even with something to paste.
    QApplication::clipboard()->setText("7");
    // setText() bypasses the key filter, so a row can start from any text. The labels are filled
    // after it, so that whatever they hold at the check comes from the key under test alone.
    form_->Edit1->setText(before);
    SetResults(kOld);

    SendKey(form_->Edit1, key, Qt::KeyboardModifiers(modifiers), typed);

    QCOMPARE(form_->Edit1->text(), after);
    if (labels == "results") {
      // The rows marked "results" hold "5" or "0000000005", and both convert to 5: four of the
      // five numbers counted, 80 percent, a share of 0.8.
      QTRY_COMPARE(Results(*form_),
                   LinesFor("5", "4", "80", QString("0") + SystemSeparator() + "8"));
    } else {
      // A count started by mistake would deliver its lines from another thread a little later. The
      // short wait runs the event loop and gives it the chance to show; an immediate check could
      // pass before it arrived.
      QTest::qWait(20);
      QCOMPARE(Results(*form_), labels == "cleared" ? kEmpty : kOld);
      QVERIFY(form_->CountProgress->isHidden());
    }
  }

  void clearResultsEmptiesAndShrinksLabels() {
    QTest::keyClicks(form_->Edit1, "1000");
    QTest::keyClick(form_->Edit1, Qt::Key_Return);
    QTRY_VERIFY(!form_->Label4->text().isEmpty());
    const int filledWidth = form_->Label4->width();
    form_->ClearResults();
    QCOMPARE(Results(*form_), kEmpty);
    // The label sizes itself to its text, so emptying it must also take its width away; a tenth of
    // the filled width leaves room for whatever an empty label keeps.
    QVERIFY(form_->Label4->width() < filledWidth / 10);
  }

  // Run once with a comma and once with a point as the system's separator.
  void enterShowsWorkedResults_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QStringList>("lines");
    QTest::newRow("1") << "1" << LinesFor("1", "1", "100", "1");
    QTest::newRow("4") << "4" << LinesFor("4", "3", "75", "0,75");
    // Values are given to 15 significant digits with the last one rounded: 4 / 6 is
    // 0,666666666666667, and as a percentage 66,6666666666667, which has 2 + 13 digits. Trailing
    // zeros are left out, so 3 / 4 is 0,75.
    QTest::newRow("6") << "6" << LinesFor("6", "4", "66,6666666666667", "0,666666666666667");
    QTest::newRow("7") << "7" << LinesFor("7", "5", "71,4285714285714", "0,714285714285714");
    QTest::newRow("10") << "10" << LinesFor("10", "5", "50", "0,5");
    QTest::newRow("1000") << "1000" << LinesFor("1000", "169", "16,9", "0,169");
  }
  void enterShowsWorkedResults() {
    QFETCH(QString, typed);
    QFETCH(QStringList, lines);
    const QString expected = qEnvironmentVariable("VORDALIN_TEST_DECIMAL_POINT", ",");
    // The expected lines are built with the separator the system reports, so a locale that did not
    // take effect would go unnoticed in them. This comparison with the separator the run was
    // started for makes that fail.
    QCOMPARE(QString(SystemSeparator()), expected);
    QTest::keyClicks(form_->Edit1, typed);
    QTest::keyClick(form_->Edit1, Qt::Key_Return);
    QTRY_COMPARE(Results(*form_), WithSeparator(lines, SystemSeparator()));
    QTRY_VERIFY(form_->CountProgress->isHidden());
    VerifyLabelsFitTheirText();
    // A second Enter on the same text delivers the same lines again.
    form_->ClearResults();
    // The labels were emptied just before, so the lines can only come from this Enter and not from
    // the first.
    QTest::keyClick(form_->Edit1, Qt::Key_Return);
    QTRY_COMPARE(Results(*form_), WithSeparator(lines, SystemSeparator()));
  }

  void separatorFollowsLocaleChange_data() {
    QTest::addColumn<QString>("point");
    QTest::addColumn<QString>("share");
    QTest::newRow("point") << "."
                           << "0.75";
    QTest::newRow("comma") << ","
                           << "0,75";
    QTest::newRow("Arabic decimal separator") << "٫"
                                              << "0٫75";
    // The system may report more than one character; the share takes the first, so ";," gives
    // "0;75".
    QTest::newRow("first of two characters") << ";,"
                                             << "0;75";
  }
  void separatorFollowsLocaleChange() {
    QFETCH(QString, point);
    QFETCH(QString, share);
    // It must outlive the Enter below, not just the event, since the separator may be asked for at
    // any point until the line is shown.
    const SystemDecimalPoint system(point);
    QEvent change(QEvent::LocaleChange);
    // The form learns of the change through the event Qt itself uses for it. sendEvent handles it
    // before returning, so the keys that follow already meet the new separator.
    QApplication::sendEvent(form_.get(), &change);
    QTest::keyClicks(form_->Edit1, "4");
    QTest::keyClick(form_->Edit1, Qt::Key_Return);
    QTRY_COMPARE(form_->Label4->text(), "Доля простых чисел равна: " + share);
  }

  // Text that is no 32-bit integer shows its box at once, with no bar and no count.
  void tenDigitsAboveRangeFailWithConversionBox() {
    QTest::keyClicks(form_->Edit1, "9999999999");
    // The spy is in place before Enter, so that a count started even for a moment is recorded.
    // Together with Calls() it shows that neither the window's count nor the counter was set
    // going.
    QSignalSpy started(CountOf(*form_), &RunningCount::Started);
    QTest::keyClick(form_->Edit1, Qt::Key_Return);
    // Checked without a retry: the box must have come up by the time the key event returns, which
    // it would not if the conversion were left to the count's thread.
    QVERIFY(boxes_->Seen());
    QCOMPARE(started.size(), 0);
    QCOMPARE(counter_.Calls(), 0);
    const SeenBox box = NextBox();
    QCOMPARE(box.text, "'9999999999' is not a valid integer value.");
    QCOMPARE(box.icon, QMessageBox::Critical);
    QCOMPARE(box.buttonCount, 1);
    QVERIFY(box.okButton);
    // Compared twice: with the function the title should come from, and with the literal result
    // for this program, so that a mistake in ApplicationTitle does not confirm itself.
    QCOMPARE(box.title, ApplicationTitle(QCoreApplication::applicationFilePath()));
    QCOMPARE(box.title, "Listvordalintest");
    QCOMPARE(box.format, Qt::PlainText);
    QCOMPARE(box.owner, form_.get());
    // The box keeps the desktop's font, whatever fonts its owner's controls have.
    QCOMPARE(box.font, QApplication::font("QMessageBox"));
    QVERIFY2(box.accessibleTexts.contains(box.text), qPrintable(box.accessibleTexts.join(" | ")));
    QCOMPARE(Results(*form_), kEmpty);
    QVERIFY(form_->CountProgress->isHidden());
    // The program goes on.
    form_->Edit1->setText("10");
    QTest::keyClick(form_->Edit1, Qt::Key_Return);
    QTRY_COMPARE(Results(*form_),
                 WithSeparator(LinesFor("10", "5", "50", "0,5"), SystemSeparator()));
  }

  // Whatever an event handler lets out is shown in the same box, and the program goes on.
  void exceptionFromAnyEventIsShownInTheBox() {
    // A local class cannot have Q_OBJECT, and overriding event() needs none. As a child of Label1
    // it lies deep inside the form, yet the box must belong to the form. It is destroyed at the
    // end of the test, while its parent still lives, and so takes itself out of the parent's
    // children.
    class Throwing : public QWidget {
     public:
      using QWidget::QWidget;
      bool event(QEvent* event) override {
        if (event->type() == QEvent::User) throw calc::EConvertError("Something failed");
        return QWidget::event(event);
      }
    } throwing(form_->Label1);
    // Posted, not sent: the event is then delivered by the event loop while NextBox waits, and the
    // exception comes out of a handler there instead of out of a call made by the test. Qt owns a
    // posted event and deletes it, so it has to come from new.
    QCoreApplication::postEvent(&throwing, new QEvent(QEvent::User));
    const SeenBox box = NextBox();
    QCOMPARE(box.text, "Something failed.");
    QCOMPARE(box.icon, QMessageBox::Critical);
    QCOMPARE(box.owner, form_.get());
    QTest::keyClicks(form_->Edit1, "4");
    QTest::keyClick(form_->Edit1, Qt::Key_Return);
    QTRY_COMPARE(Results(*form_),
                 WithSeparator(LinesFor("4", "3", "75", "0,75"), SystemSeparator()));
  }

  // 0 can be reached by editing: type 5, go to the front, type 0, delete the 5.
  void zeroShowsFirstLineThenDivisionBox() {
    // After these four keys the field has gone through "5", "05" and "0". The zero is accepted
    // because the field is not empty when it is typed.
    QTest::keyClick(form_->Edit1, Qt::Key_5);
    QTest::keyClick(form_->Edit1, Qt::Key_Home);
    QTest::keyClick(form_->Edit1, Qt::Key_0);
    QTest::keyClick(form_->Edit1, Qt::Key_Delete);
    QCOMPARE(form_->Edit1->text(), "0");
    QTest::keyClick(form_->Edit1, Qt::Key_Return);
    // The count for 0 is 1, and its line needs no division. The percentage and the share divide by
    // 0, so the failure comes after the first line has been written.
    const QString countLine = "Среди первых 0 натуральных чисел существует 1 простых чисел";
    const SeenBox box = NextBox();
    QCOMPARE(box.text, "Floating point division by zero.");
    QCOMPARE(box.icon, QMessageBox::Critical);
    // The count line shows before the box.
    QCOMPARE(box.ownersResults, QStringList({countLine, "", ""}));
    QCOMPARE(Results(*form_), QStringList({countLine, "", ""}));
    // The other two lines keep whatever they held.
    SetResults(kOld);
    QTest::keyClick(form_->Edit1, Qt::Key_Return);
    // ownersResults holds the owner's lines as they were when the box was seen, so this shows the
    // order of events and not just the final state: the count line already replaced, the other two
    // untouched.
    QCOMPARE(NextBox().ownersResults, QStringList({countLine, kOld[1], kOld[2]}));
    QCOMPARE(Results(*form_), QStringList({countLine, kOld[1], kOld[2]}));
  }

  // Text put in by pasting never passes the filter; Enter converts whatever it is.
  void pastedTextReachesTheConversion_data() {
    QTest::addColumn<QString>("pasted");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QStringList>("lines");
    const QStringList ofFive = LinesFor("5", "4", "80", "0,8");
    // For a negative number the count is 1 and the sums are still made: 1 / -5 is -0,2, or -20
    // percent. For -20000 the share is -0.00005, small enough to be written as -5E-5, while its
    // percentage is still written out as -0,005.
    QTest::newRow("negative") << "-5"
                              << "" << LinesFor("-5", "1", "-20", "-0,2");
    QTest::newRow("negative, scientific") << "-20000"
                                          << "" << LinesFor("-20000", "1", "-0,005", "-5E-5");
    QTest::newRow("hexadecimal") << "$A"
                                 << "" << LinesFor("10", "5", "50", "0,5");
    QTest::newRow("leading spaces")
        << "  7"
        << "" << LinesFor("7", "5", "71,4285714285714", "0,714285714285714");
    // The rows with a message expect the lines of 5, which the test shows first: a failed
    // conversion must leave the last results standing.
    QTest::newRow("markup") << "<b>7</b>"
                            << "'<b>7</b>' is not a valid integer value." << ofFive;
    QTest::newRow("trailing space") << "7 "
                                    << "'7 ' is not a valid integer value." << ofFive;
    QTest::newRow("Unicode digits") << "٣٤"
                                    << "'٣٤' is not a valid integer value." << ofFive;
    QTest::newRow("eleven digits") << "12345678901"
                                   << "'12345678901' is not a valid integer value." << ofFive;
  }
  void pastedTextReachesTheConversion() {
    QFETCH(QString, pasted);
    QFETCH(QString, message);
    QFETCH(QStringList, lines);
    QTest::keyClicks(form_->Edit1, "5");
    QTest::keyClick(form_->Edit1, Qt::Key_Return);
    const QStringList ofFive = WithSeparator(LinesFor("5", "4", "80", "0,8"), SystemSeparator());
    QTRY_COMPARE(Results(*form_), ofFive);

    QApplication::clipboard()->setText(pasted);
    form_->Edit1->selectAll();
    // Shift+Insert, because the filter refuses Ctrl+V. With everything selected the pasted text
    // replaces the "5".
    QTest::keyClick(form_->Edit1, Qt::Key_Insert, Qt::ShiftModifier);
    QCOMPARE(form_->Edit1->text(), pasted);
    // Pasting alone leaves the lines as they were, unlike a typed digit, which clears them.
    QCOMPARE(Results(*form_), ofFive);

    QTest::keyClick(form_->Edit1, Qt::Key_Return);
    if (!message.isEmpty()) {
      // At once, and nothing counted.
      QVERIFY(boxes_->Seen());
      QCOMPARE(NextBox().text, message);
      // The one call is the count of 5 made at the start; the refused text must not have added
      // another.
      QCOMPARE(counter_.Calls(), 1);
    }
    QTRY_COMPARE(Results(*form_), WithSeparator(lines, SystemSeparator()));
  }

  // Typing over a selection would normally replace it and leave one character, but the filter goes
  // by the length of the whole text, selection included, and refuses an eleventh digit. Backspace
  // passes, and deletes the selection.
  void tenCharactersRefuseDigitsEvenWhenAllSelected() {
    form_->Edit1->setText("0000000005");
    QTest::keyClick(form_->Edit1, Qt::Key_Return);
    const QStringList ofFive = WithSeparator(LinesFor("5", "4", "80", "0,8"), SystemSeparator());
    QTRY_COMPARE(Results(*form_), ofFive);
    form_->Edit1->selectAll();
    QTest::keyClicks(form_->Edit1, "7");
    QCOMPARE(form_->Edit1->text(), "0000000005");
    QCOMPARE(Results(*form_), ofFive);
    QTest::keyClick(form_->Edit1, Qt::Key_Backspace);
    QCOMPARE(form_->Edit1->text(), "");
    QCOMPARE(Results(*form_), kEmpty);
  }

  // Delete removes a character without clearing the lines, so the field can read 0 while the
  // labels still show the results for 10. Backspace, by contrast, clears them.
  void deleteLeavesTheLabels() {
    QTest::keyClicks(form_->Edit1, "10");
    QTest::keyClick(form_->Edit1, Qt::Key_Return);
    const QStringList ofTen = WithSeparator(LinesFor("10", "5", "50", "0,5"), SystemSeparator());
    QTRY_COMPARE(Results(*form_), ofTen);
    QTest::keyClick(form_->Edit1, Qt::Key_Home);
    QTest::keyClick(form_->Edit1, Qt::Key_Delete);
    QCOMPARE(form_->Edit1->text(), "0");
    QCOMPARE(Results(*form_), ofTen);
  }

  // A screen reader names the field by its prompt and reads the lines from the field, which
  // keeps the focus, as well as from the labels.
  void accessibleFieldAndResults() {
    // Qt keeps this interface and deletes it with the widget; the test must not.
    QAccessibleInterface* field = QAccessible::queryAccessibleInterface(form_->Edit1);
    QVERIFY(field);
    QCOMPARE(field->text(QAccessible::Name), form_->Label1->text());
    QTest::keyClicks(form_->Edit1, "10");
    QTest::keyClick(form_->Edit1, Qt::Key_Return);
    const QStringList lines = WithSeparator(LinesFor("10", "5", "50", "0,5"), SystemSeparator());
    QTRY_COMPARE(Results(*form_), lines);
    QCOMPARE(field->text(QAccessible::Description), lines.join(u'\n'));
    const QStringList texts = AccessibleTexts(form_.get());
    for (const QString& line : lines) QVERIFY2(texts.contains(line), qPrintable(line));
    // The description has to be emptied together with the labels, or a screen reader would go on
    // reading results that are no longer on the screen.
    QTest::keyClick(form_->Edit1, Qt::Key_Backspace);
    QCOMPARE(field->text(QAccessible::Description), QString());
  }

  // A count superseded by another never writes, even when it ends after its successor has
  // started, as one that has not yet seen its stop does.
  void supersededCountNeverWrites() {
    const int first = StartHeldCount();
    if (QTest::currentTestFailed()) return;
    // Without this the first count would leave the counter as soon as the second Enter stops it,
    // and there would be no late ending to test.
    counter_.IgnoreStop(first);
    QObject watching;
    int handedOver = 0;
    // `watching` lives on the window's thread and the connection is queued, so the lambda runs
    // there, from the event loop, whichever thread emits the signal. handedOver therefore needs no
    // lock.
    connect(
        CountOf(*form_), &RunningCount::EndHandedOver, &watching, [&] { ++handedOver; },
        Qt::QueuedConnection);
    QTest::keyClick(form_->Edit1, Qt::Key_Return);
    QVERIFY(counter_.WaitForCall(first + 1));
    QVERIFY(counter_.StopRequested(first));
    // A different K from the one the second count gets: if the old count did write, its lines
    // would show 25 percent and not 50.
    counter_.End(first, 25000000);
    QVERIFY(counter_.WaitForReturn(first));
    // The window's thread has taken in what the old count handed over.
    QTRY_COMPARE(handedOver, 1);
    QCOMPARE(Results(*form_), kEmpty);
    // The end of the old count must not hide the bar either, since the bar now belongs to the new
    // one.
    QVERIFY(form_->CountProgress->isVisible());
    counter_.End(first + 1, 50000000);
    QTRY_COMPARE(Results(*form_),
                 WithSeparator(LinesFor(kHeldCount, "50000000", "50", "0,5"), SystemSeparator()));
    QVERIFY(form_->CountProgress->isHidden());
  }

  // The bar shows the share of the work to the nearest of its steps: from half a step up it
  // shows the step above.
  void barShowsTheShareRounded_data() {
    QTest::addColumn<double>("share");
    QTest::addColumn<int>("value");
    // The bar has 10000 steps and FakeCounter::kWork is 1000000, so one step is 100 units of work.
    // 0.000049 is 49 units, or 0.49 steps, and shows 0; 0.00005 is 50 units, exactly half a step,
    // and shows 1.
    QTest::newRow("none") << 0.0 << 0;
    QTest::newRow("below half a step") << 0.000049 << 0;
    QTest::newRow("half a step") << 0.00005 << 1;
    QTest::newRow("1.6 steps") << 0.00016 << 2;
    QTest::newRow("an eighth") << 0.125 << 1250;
    QTest::newRow("an eighth and 0.7 steps") << 0.12507 << 1251;
    QTest::newRow("0.999") << 0.999 << 9990;
    QTest::newRow("0.6 steps short of all") << 0.99994 << 9999;
    QTest::newRow("0.4 steps short of all") << 0.99996 << 10000;
    QTest::newRow("all") << 1.0 << 10000;
  }
  void barShowsTheShareRounded() {
    QFETCH(double, share);
    QFETCH(int, value);
    // The values in the table hold for this maximum alone.
    QCOMPARE(form_->CountProgress->maximum(), 10000);
    const int call = StartHeldCount();
    if (QTest::currentTestFailed()) return;
    counter_.SetShare(call, share);
    NextReading();
    QCOMPARE(form_->CountProgress->value(), value);
  }

  void heldCountShowsItsProgressAndEscStopsIt() {
    const int call = StartHeldCount();
    if (QTest::currentTestFailed()) return;
    QCOMPARE(counter_.N(call), kHeldCount.toInt());
    QCOMPARE(form_->CountProgress->value(), 0);
    for (const double share : {0.25, 0.5}) {
      counter_.SetShare(call, share);
      NextReading();
      QCOMPARE(form_->CountProgress->value(), qRound(share * form_->CountProgress->maximum()));
    }
    QVERIFY2(AccessibleTexts(form_.get()).contains(form_->CountProgress->text()),
             qPrintable(AccessibleTexts(form_.get()).join(" | ")));
    QTest::keyClick(form_->Edit1, Qt::Key_Escape);
    QVERIFY(form_->CountProgress->isHidden());
    QVERIFY(counter_.StopRequested(call));
    // The count has left the counter before the quiet period begins, so anything it still had to
    // deliver would arrive within that period.
    QVERIFY(counter_.WaitForReturn(call));
    VerifyNothingMoreArrives();
    QCOMPARE(Results(*form_), kEmpty);
    QCOMPARE(form_->Edit1->text(), kHeldCount);
  }

  void typedDigitStopsTheCount() {
    const int call = StartHeldCount();
    if (QTest::currentTestFailed()) return;
    // Filled while the count runs, so that the digit has something to clear; the lines would
    // otherwise be empty before and after.
    SetResults(kOld);
    QTest::keyClick(form_->Edit1, Qt::Key_9);
    QCOMPARE(form_->Edit1->text(), kHeldCount + "9");
    QVERIFY(form_->CountProgress->isHidden());
    QCOMPARE(Results(*form_), kEmpty);
    QVERIFY(counter_.StopRequested(call));
    QVERIFY(counter_.WaitForReturn(call));
    VerifyNothingMoreArrives();
    QCOMPARE(Results(*form_), kEmpty);
  }

  void secondEnterStartsOver() {
    const int first = StartHeldCount();
    if (QTest::currentTestFailed()) return;
    // The bar is first moved off zero, so that the 0 after the next Enter shows a fresh start
    // rather than a bar that never moved.
    counter_.SetShare(first, 0.5);
    NextReading();
    QCOMPARE(form_->CountProgress->value(), 5000);
    QTest::keyClick(form_->Edit1, Qt::Key_Return);
    QVERIFY(counter_.StopRequested(first));
    QVERIFY(counter_.WaitForCall(first + 1));
    QCOMPARE(counter_.N(first + 1), kHeldCount.toInt());
    QVERIFY(form_->CountProgress->isVisible());
    QCOMPARE(form_->CountProgress->value(), 0);
    // Enter with other text during a count starts over on that text.
    form_->Edit1->setText("10");
    QTest::keyClick(form_->Edit1, Qt::Key_Return);
    QVERIFY(counter_.StopRequested(first + 1));
    QTRY_COMPARE(Results(*form_),
                 WithSeparator(LinesFor("10", "5", "50", "0,5"), SystemSeparator()));
    QVERIFY(form_->CountProgress->isHidden());
    // `first` counts from 0, so first + 3 calls are the held count, its repetition and the count
    // of 10. One answered at once is a call like the others.
    QCOMPARE(counter_.Calls(), first + 3);
  }

  // Closing the window stops its count.
  void closingStopsTheCount() {
    const int call = StartHeldCount();
    if (QTest::currentTestFailed()) return;
    form_->close();
    QVERIFY(counter_.StopRequested(call));
    QVERIFY(counter_.WaitForReturn(call));
  }

  // The bar adds the time left once the pace can be judged, two seconds of work by the count's
  // clock, and the estimate follows the clock and the share; the result takes it away, and a
  // new count starts without one.
  void estimateFollowsTheClockAndTheShare_data() {
    QTest::addColumn<QList<int>>("seconds");
    QTest::addColumn<QList<double>>("shares");
    QTest::addColumn<QList<int>>("left");
    // At a steady pace the time left is the time gone times the share left over the share done: at
    // 10 s with 0.2 done, 10 * 0.8 / 0.2 = 40. The reading at 1 s gives -1 because two seconds of
    // work have not yet passed.
    QTest::newRow("steady, 50 s of work")
        << QList<int>{1, 5, 10, 15, 20} << QList<double>{0.02, 0.1, 0.2, 0.3, 0.4}
        << QList<int>{-1, 45, 40, 35, 30};
    // After 60 s with 0.01 done, 60 * 0.99 / 0.01 = 5940 s are left, which is 1 h 39 min. These
    // rows also take SecondsLeft through texts with hours.
    QTest::newRow("steady, an hour and a half of work")
        << QList<int>{60, 1200, 2400} << QList<double>{0.01, 0.2, 0.4}
        << QList<int>{(1 * 60 + 39) * 60, (1 * 60 + 20) * 60, 60 * 60};
    // The first two values are the plain averages 18 and 16, shown to the nearest five seconds as
    // 20 and 15. The third is not a plain average: 24 * 0.78 / 0.22 would be about 85 where 40 is
    // expected, so an estimate from the whole count's pace fails here.
    QTest::newRow("slowing down") << QList<int>{2, 4, 24} << QList<double>{0.1, 0.2, 0.22}
                                  << QList<int>{20, 15, 40};
  }
  void estimateFollowsTheClockAndTheShare() {
    QFETCH(QList<int>, seconds);
    QFETCH(QList<double>, shares);
    QFETCH(QList<int>, left);
    const int call = StartHeldCount();
    if (QTest::currentTestFailed()) return;
    // At no work yet, from which its pace is measured.
    NextReading();
    QCOMPARE(SecondsLeft(form_->CountProgress->text()), -1);
    std::chrono::seconds now{0};
    for (qsizetype i = 0; i < seconds.size(); ++i) {
      // The table gives times since the start, while Move takes a step: from 1 to 5 the clock
      // moves by 4 s. Clock and share are both set before the next reading is awaited, so that it
      // sees the pair.
      clock_.Move(std::chrono::seconds(seconds[i]) - now);
      now = std::chrono::seconds(seconds[i]);
      counter_.SetShare(call, shares[i]);
      NextReading();
      QVERIFY2(
          SecondsLeft(form_->CountProgress->text()) == left[i],
          qPrintable(QString("at %1 s: %2").arg(seconds[i]).arg(form_->CountProgress->text())));
    }
    counter_.End(call, 50000000);
    QTRY_VERIFY(form_->CountProgress->isHidden());
    QTest::keyClick(form_->Edit1, Qt::Key_Return);
    QVERIFY(form_->CountProgress->isVisible());
    // Read straight after Enter, before any new reading, so an estimate left over from the
    // finished count would show.
    QCOMPARE(SecondsLeft(form_->CountProgress->text()), -1);
  }

  // Keys typed through a real X server, which gives Ctrl combinations their control
  // characters and Delete a character of its own. Runs only on the xcb platform.
  void keysThroughTheXServer() {
    if (QGuiApplication::platformName() != "xcb") QSKIP("needs an X server");
    const auto xdotool = [](const QStringList& arguments) {
      return QProcess::execute("xdotool", arguments) == 0;
    };
    QVERIFY(xdotool({"windowfocus", "--sync", QString::number(form_->winId())}));
    // xdotool waits until the X server has moved the focus; the application hears of it a little
    // later through its own events, and keys sent before then could be lost.
    QTRY_VERIFY(form_->Edit1->hasFocus() && form_->isActiveWindow());
    QApplication::clipboard()->setText("7");

    QVERIFY(xdotool({"type", "--delay", "20", "0a12"}));
    // Of "0a12" the leading 0 and the letter are refused.
    QTRY_COMPARE(form_->Edit1->text(), "12");
    // Three checks in one result: Ctrl+V must not paste the 7, Ctrl+A must not select the text,
    // and Ctrl+H then removes one character. Had Ctrl+A selected everything, Ctrl+H would have
    // emptied the field instead of leaving "1".
    QVERIFY(xdotool({"key", "--delay", "20", "ctrl+v", "ctrl+a", "ctrl+h"}));
    QTRY_COMPARE(form_->Edit1->text(), "1");
    QVERIFY(xdotool({"type", "--delay", "20", "0"}));
    QVERIFY(xdotool({"key", "--delay", "20", "ctrl+m"}));
    const QStringList ofTen = WithSeparator(LinesFor("10", "5", "50", "0,5"), SystemSeparator());
    QTRY_COMPARE(Results(*form_), ofTen);
    QVERIFY(xdotool({"key", "--delay", "20", "Home", "Delete"}));
    QTRY_COMPARE(form_->Edit1->text(), "0");
    QCOMPARE(Results(*form_), ofTen);
    QVERIFY(xdotool({"key", "--delay", "20", "shift+Insert"}));
    // After Home and Delete the caret stands in front of the 0, so the 7 is pasted before it.
    QTRY_COMPARE(form_->Edit1->text(), "70");
    QCOMPARE(Results(*form_), ofTen);
  }

 private:
  // Writes to the labels directly, past the form's own code. `lines` must hold three entries, in
  // the order LinesFor gives them.
  void SetResults(const QStringList& lines) {
    form_->Label2->setText(lines[0]);
    form_->Label3->setText(lines[1]);
    form_->Label4->setText(lines[2]);
  }

  // A label sizes itself to its caption.
  void VerifyLabelsFitTheirText() {
    for (QLabel* label : {form_->Label1, form_->Label2, form_->Label3, form_->Label4}) {
      const QSize text = label->fontMetrics().size(Qt::TextSingleLine, label->text());
      QVERIFY2(label->width() >= text.width() && label->height() >= text.height(),
               qPrintable(label->text()));
    }
  }

  // The form's font at the first size that gives it this text height.
  void SetFormTextHeight(int textHeight) {
    // Tries sizes from 8 to 99 pixels and stops at the first whose rounded height is not below the
    // one wanted. That size may step over the wanted height, or no size may reach it; the
    // comparison at the end, made on the form's own font, fails in both cases.
    QFont font = form_->font();
    for (int pixels = 8; pixels < 100; ++pixels) {
      font.setPixelSize(pixels);
      if (qRound(QFontMetricsF(font).height()) < textHeight) continue;
      form_->setStyleSheet(QString("font: %1px \"Times New Roman\";").arg(pixels));
      break;
    }
    QCOMPARE(qRound(QFontMetricsF(form_->font()).height()), textHeight);
  }

  SeenBox NextBox() {
    // On failure QTRY_VERIFY does a bare return, which does not compile in a function that returns
    // a value, so it sits in a lambda returning nothing. The function goes on after a failure, and
    // value() then gives a box reading "(no box)" instead of reading past the end of an empty
    // list.
    [this] { QTRY_VERIFY(boxes_->Seen()); }();
    const QList<SeenBox> seen = boxes_->Take();
    return seen.value(
        0,
        SeenBox{"(no box)", {}, QMessageBox::NoIcon, 0, false, Qt::AutoText, {}, nullptr, {}, {}});
  }

  // Enter on a count that the test holds; its number among the counter's calls.
  int StartHeldCount() {
    QTest::keyClicks(form_->Edit1, kHeldCount);
    // Calls are numbered from 0, so the number of calls before Enter is the index the new one will
    // get. It has to be read before the key is sent. The digits are added to whatever the field
    // holds, so the field should be empty when this is called.
    const int call = counter_.Calls();
    QTest::keyClick(form_->Edit1, Qt::Key_Return);
    [&] {
      QVERIFY(form_->CountProgress->isVisible());
      QVERIFY(counter_.WaitForCall(call));
    }();
    // The index is returned even when a check in the lambda has failed, which is why callers look
    // at currentTestFailed() before using it.
    return call;
  }

  // Once the window has read the count's progress anew.
  void NextReading() {
    // The spy sees only signals emitted from now on, so a share or clock set before the call is
    // covered by the reading it waits for. A new reading must come within 5 s or the test fails.
    QSignalSpy progressed(CountOf(*form_), &RunningCount::Progressed);
    QVERIFY(progressed.wait(5000));
  }

  // Of a stopped count, while the window goes on for a few of its readings' time.
  void VerifyNothingMoreArrives() {
    QSignalSpy progressed(CountOf(*form_), &RunningCount::Progressed);
    // qWait keeps the event loop running, so a late signal would be delivered and recorded; a
    // plain sleep would leave it in the queue and prove nothing.
    QTest::qWait(150);
    QCOMPARE(progressed.size(), 0);
    QVERIFY(form_->CountProgress->isHidden());
  }
};

int main(int argc, char* argv[]) {
  // Made by hand because QTEST_MAIN would create Qt's own application class, not this one. It has
  // to exist before the tests create a window, and qExec's count of failures becomes the exit
  // code.
  Application application(argc, argv);
  ListVordalinTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "ListVordalinTest.moc"
