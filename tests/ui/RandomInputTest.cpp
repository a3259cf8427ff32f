// Long seeded random sequences of keys, pastes and Enters fed to the real window; after
// every step the field, the labels and the error boxes must obey what the window promises.
#include <QClipboard>
#include <QDeadlineTimer>
#include <QLocale>
#include <QProgressBar>
#include <QRegularExpression>
#include <optional>
#include <random>
#include <string>

#include "WindowTestSupport.h"
#include "calc/Conversions.h"
#include "calc/Exceptions.h"
#include "calc/ShowPrimeShare.h"
#include "ui/Application.h"
#include "ui/ErrorBox.h"

namespace {

// Counts up to this N end at once; the test's counter holds larger ones, which are stopped
// with Esc or a keystroke.
constexpr std::int32_t kLargestCountedN = FakeCounter::kAnsweredUpTo;

const QStringList kPastes = {"0",
                             "-5",
                             "-20000",
                             "-2147483648",
                             "2147483647",
                             "2147483648",
                             "00042",
                             "  7",
                             "7 ",
                             "\t7",
                             "$FF",
                             "0x1F",
                             "X7fffffff",
                             "$FFFFFFFF",
                             "+13",
                             "--1",
                             "<b>12</b>",
                             "<img src=x>",
                             "&amp;",
                             "٣٤",
                             "１２",
                             "1e3",
                             "",
                             "9",
                             QString(2000, u'9'),
                             QString(300, u'<') + "b>"};

// Characters typed one at a time: mostly digits, the rest everything the filter must refuse.
const QList<char32_t> kTyped = {U'0', U'1', U'2', U'3', U'4', U'5', U'6', U'7',  U'8',
                                U'9', U'0', U'1', U'5', U'9', 8,    8,    8,     U'a',
                                U' ', U'-', U'+', U'$', U'x', U'.', U'<', 0x663, 0xFF15,
                                1,    3,    9,    10,   22,   24,   26,   27,    127};

bool AllDigits(const QString& s) {
  return std::all_of(s.begin(), s.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

// Waits in small steps: a sequence has hundreds of such waits, most of them short.
template <typename Condition>
bool WaitUntil(Condition condition) {
  QDeadlineTimer deadline(10000);
  while (!condition()) {
    if (deadline.hasExpired()) return false;
    QTest::qWait(1);
  }
  return true;
}

qsizetype NonDigits(const QString& s) {
  return std::count_if(s.begin(), s.end(), [](QChar c) { return c < u'0' || c > u'9'; });
}

}  // namespace

class RandomInputTest : public WindowTest {
  Q_OBJECT

 private slots:
  void randomSequencesKeepThePromises_data() {
    QTest::addColumn<unsigned>("seed");
    for (unsigned seed : {1u, 2u, 3u, 20261222u}) {
      QTest::addRow("seed %u", seed) << seed;
    }
  }
  void randomSequencesKeepThePromises() {
    QFETCH(unsigned, seed);
    std::mt19937 random(seed);
    const auto pick = [&random](qsizetype n) {
      return std::uniform_int_distribution<qsizetype>(0, n - 1)(random);
    };
    for (int step = 0; step < 600; ++step) {
      const qsizetype action = pick(100);
      if (action < 60) {
        TypeCharacter(kTyped[pick(kTyped.size())]);
      } else if (action < 72) {
        static const int keys[] = {Qt::Key_Home, Qt::Key_End, Qt::Key_Left, Qt::Key_Right,
                                   Qt::Key_Delete};
        const Qt::KeyboardModifiers shift = pick(3) == 0 ? Qt::ShiftModifier : Qt::NoModifier;
        SendKey(form_->Edit1, keys[pick(std::size(keys))], shift, {});
      } else if (action < 75) {
        form_->Edit1->selectAll();
      } else if (action < 85) {
        Paste(kPastes[pick(kPastes.size())]);
      } else {
        PressEnter();
      }
      if (QTest::currentTestFailed()) {
        qWarning("seed %u, step %d, field '%s'", seed, step, qPrintable(form_->Edit1->text()));
        return;
      }
      CheckLabels();
      if (QTest::currentTestFailed()) return;
    }
  }

 private:
  // Typing alone never adds a non-digit, never grows the text past ten characters, never
  // changes ten or more, and refuses what is neither digit, Backspace nor Enter.
  void TypeCharacter(char32_t c) {
    const QString before = form_->Edit1->text();
    const bool selection = form_->Edit1->hasSelectedText();
    SendKey(form_->Edit1, 0, Qt::NoModifier, QString::fromUcs4(&c, 1));
    const QString after = form_->Edit1->text();
    const bool digit = c >= U'0' && c <= U'9';
    QVERIFY2(NonDigits(after) <= NonDigits(before), qPrintable(before + " → " + after));
    if (before.size() <= 10 && AllDigits(before)) QVERIFY(after.size() <= 10 && AllDigits(after));
    if (!digit && c != 8) QCOMPARE(after, before);
    if (digit && before.size() >= 10) QCOMPARE(after, before);
    if (digit && before.isEmpty()) QCOMPARE(after, c == U'0' ? "" : QString::fromUcs4(&c, 1));
    if (digit && !selection && before.size() < 10 && !before.isEmpty()) {
      QCOMPARE(after.size(), before.size() + 1);
    }
    QVERIFY(!form_->CountProgress->isVisible() || !(digit || c == 8) || after == before);
  }

  void Paste(const QString& text) {
    const QStringList labels = Results(*form_);
    QApplication::clipboard()->setText(text);
    SendKey(form_->Edit1, Qt::Key_Insert, Qt::ShiftModifier, {});
    // Pasting never passes the filter: the labels stay.
    QCOMPARE(Results(*form_), labels);
  }

  // Enter in a non-empty field converts the whole text; an error is a box with its message.
  void PressEnter() {
    const QString text = form_->Edit1->text();
    const QStringList labels = Results(*form_);
    SendKey(form_->Edit1, Qt::Key_Return, Qt::NoModifier, "\r");
    if (text.isEmpty()) {
      QVERIFY(form_->CountProgress->isHidden());
      QCOMPARE(Results(*form_), labels);
      return;
    }
    std::optional<std::int32_t> N;
    QString message;
    try {
      N = calc::StrToInt(text.toStdString());
      if (*N == 0) message = ErrorBoxText(calc::EZeroDivide().what());
    } catch (const calc::EConvertError& e) {
      message = ErrorBoxText(QString::fromUtf8(e.what()));
    }
    if (N && *N > kLargestCountedN) {
      // Stop it, by Esc or by typing; either way nothing of it may show.
      if (text.size() < 10 && AllDigits(text) && *N % 2 == 0) {
        TypeCharacter(U'7');
        QCOMPARE(Results(*form_), QStringList({"", "", ""}));
      } else {
        SendKey(form_->Edit1, Qt::Key_Escape, Qt::NoModifier, "\x1b");
        QCOMPARE(Results(*form_), labels);
      }
      QVERIFY(form_->CountProgress->isHidden());
      const QStringList afterStop = Results(*form_);
      QTest::qWait(5);
      QCOMPARE(Results(*form_), afterStop);
      QVERIFY(!boxes_->Seen());
      return;
    }
    QVERIFY(WaitUntil([this] { return form_->CountProgress->isHidden(); }));
    if (!message.isEmpty()) {
      QVERIFY(WaitUntil([this] { return boxes_->Seen(); }));
      const QList<SeenBox> seen = boxes_->Take();
      QCOMPARE(seen.size(), 1);
      QCOMPARE(seen[0].text, message);
      QCOMPARE(seen[0].icon, QMessageBox::Critical);
    } else {
      QVERIFY(!boxes_->Seen());
    }
    if (!N) {
      QCOMPARE(Results(*form_), labels);
    } else if (*N != 0) {
      QCOMPARE(Results(*form_), LinesFor(*N));
    } else {
      QCOMPARE(form_->Label2->text(), LinesFor(0)[0]);
      QCOMPARE(form_->Label3->text(), labels[1]);
      QCOMPARE(form_->Label4->text(), labels[2]);
    }
  }

  // The labels hold nothing or the three lines for one N; for N = 0, whose percentage fails,
  // the other two hold what they held.
  void CheckLabels() {
    const QStringList labels = Results(*form_);
    if (labels[0].isEmpty()) {
      QCOMPARE(labels, QStringList({"", "", ""}));
      return;
    }
    static const QRegularExpression line1(
        "^Среди первых (-?\\d+) натуральных чисел существует (\\d+) простых чисел$");
    const QRegularExpressionMatch match = line1.match(labels[0]);
    QVERIFY2(match.hasMatch(), qPrintable(labels[0]));
    const std::int32_t N = match.captured(1).toInt();
    if (N != 0) {
      QCOMPARE(labels, LinesFor(N));
    } else {
      QCOMPARE(labels[0], LinesFor(0)[0]);
      QVERIFY(labels[1].isEmpty() == labels[2].isEmpty());
    }
  }

  QStringList LinesFor(std::int32_t N) const {
    QStringList lines;
    const auto target = [&lines](const std::string& line) {
      lines.append(QString::fromStdString(line));
    };
    try {
      calc::ShowPrimeShare(calc::IntToStr(N), target, target, target, separator_);
    } catch (const calc::EZeroDivide&) {
    }
    return lines;
  }

  const char32_t separator_ = QLocale::system().decimalPoint().toUcs4().front();
};

int main(int argc, char* argv[]) {
  Application application(argc, argv);
  RandomInputTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "RandomInputTest.moc"
