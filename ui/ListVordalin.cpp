#include "ui/ListVordalin.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QCloseEvent>
#include <QFontMetricsF>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QProgressBar>
#include <QStringList>
#include <QStyle>
#include <QStyleOptionFrame>
#include <chrono>
#include <optional>
#include <utility>

#include "calc/Conversions.h"
#include "calc/ShowPrimeShare.h"
#include "ui/ErrorBox.h"
#include "ui/FieldMenu.h"
#include "ui/ProgramCount.h"
#include "ui/SelectableLine.h"

namespace {

constexpr char32_t kBackspace = 8;
constexpr char32_t kEnter = 13;
constexpr int kMaxTypedLength = 10;
// The space a line edit keeps between its frame and its text on either side.
constexpr int kFieldTextMarginQtKeeps = 2;
constexpr double kCaretWidth = 1;

// A count that ran this long asks for attention when it ends while another window is active:
// the user has likely gone elsewhere meanwhile.
constexpr std::chrono::seconds kAttentionAfter{5};

bool IsDigit(char32_t c) { return c >= U'0' && c <= U'9'; }

// The characters a key press types. Delete, Tab and Backtab type none, whatever text the
// window system gives them: they edit or move the focus.
QString TypedText(const QKeyEvent& key) {
  switch (key.key()) {
    case Qt::Key_Delete:
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
      return {};
    default:
      return key.text();
  }
}

// The widest number, -2147483648, is as wide as the field inside its frame. Where the space Qt
// keeps beside the text would scroll its minus out of sight, the text runs from frame to frame;
// a number that fits keeps that space.
void FitTextInFrame(QLineEdit* field) {
  QStyleOptionFrame option;
  option.initFrom(field);
  option.lineWidth = field->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, field);
  const int inside =
      field->style()->subElementRect(QStyle::SE_LineEditContents, &option, field).width();
  const double needed = QFontMetricsF(field->font()).horizontalAdvance(field->text()) + kCaretWidth;
  const int margin = needed <= inside - 2 * kFieldTextMarginQtKeeps ? 0 : -kFieldTextMarginQtKeeps;
  if (field->textMargins().left() != margin) field->setTextMargins(margin, 0, margin, 0);
}

// A screen reader announces a window by its role, which Qt gives a plain widget's window as that
// of a filler.
QAccessibleInterface* AccessibleWindow(const QString& className, QObject* object) {
  if (className != QLatin1StringView(TForm1::staticMetaObject.className())) return nullptr;
  return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::Window);
}

}  // namespace

TForm1::TForm1(QWidget* parent) : TForm1(ProgramCount(), parent) {}

TForm1::TForm1(CountTools count, QWidget* parent)
    : QWidget(parent), count_(std::move(count), this) {
  setupUi(this);
  QAccessible::installFactory(&AccessibleWindow);
  setWindowTitle(windowTitle() + u' ' + QStringLiteral(VORDALIN_HOMEPAGE_URL));
  // Characters reach the filter only as key presses, never composed by an input method.
  Edit1->setAttribute(Qt::WA_InputMethodEnabled, false);
  Edit1->installEventFilter(this);
  connect(Edit1, &QLineEdit::textChanged, this, [this] { FitTextInFrame(Edit1); });
  ShowOnlyActingShortcuts(Edit1);
  for (QLabel* line : {Label2, Label3, Label4}) MakeSelectable(line);
  layout_ = new FormLayout(this);
  ReadDecimalSeparator();
  connect(&count_, &RunningCount::Started, this, [this] {
    ShowProgress(0, {});
    ShowBar(true);
  });
  connect(&count_, &RunningCount::Progressed, this, &TForm1::ShowProgress);
  connect(&count_, &RunningCount::Counted, this, &TForm1::ShowCounted);
  connect(&count_, &RunningCount::Failed, this, [this](std::exception_ptr failure) {
    ShowBar(false);
    ShowCountEnded(failure);
  });
  connect(&count_, &RunningCount::Stopped, this, [this] { ShowBar(false); });
}

// Row for row by L, the field's length before the character: Backspace always passes; an
// empty field takes 1 to 9 only; Enter starts the count; digits pass below ten characters.
void TForm1::Edit1KeyPress(char32_t& Key) {
  const qsizetype L = Edit1->text().size();
  const auto acceptEdit = [this] {
    // A count still running belongs to the old text.
    count_.Stop();
    ClearResults();
  };
  if (Key == kBackspace) {
    acceptEdit();
  } else if (L == 0) {
    if (IsDigit(Key) && Key != U'0')
      acceptEdit();
    else
      Key = 0;
  } else if (Key == kEnter) {
    StartCount();
  } else if (L < kMaxTypedLength && IsDigit(Key)) {
    acceptEdit();
  } else {
    Key = 0;
  }
}

// A label sizes itself to its caption.
void TForm1::SetCaption(QLabel* label, const QString& caption) {
  label->setText(caption);
  label->adjustSize();
  layout_->FitPageToControls();
}

void TForm1::ClearResults() {
  SetCaption(Label2, {});
  SetCaption(Label3, {});
  SetCaption(Label4, {});
  DescribeResultsOnTheField();
}

// A screen reader stays on the field, which keeps the focus, and reads the lines from there.
void TForm1::DescribeResultsOnTheField() {
  QStringList lines;
  for (const QLabel* label : {Label2, Label3, Label4}) {
    if (!label->text().isEmpty()) lines.append(label->text());
  }
  Edit1->setAccessibleDescription(lines.join(u'\n'));
}

bool TForm1::eventFilter(QObject* watched, QEvent* event) {
  if (watched != Edit1 || event->type() != QEvent::KeyPress) {
    return QWidget::eventFilter(watched, event);
  }
  const auto* key = static_cast<QKeyEvent*>(event);
  if (key->key() == Qt::Key_Escape) count_.Stop();
  const QString typed = TypedText(*key);
  if (typed.isEmpty()) return false;
  for (char32_t Key : typed.toUcs4()) {
    Edit1KeyPress(Key);
    ApplyTypedCharacter(Key);
  }
  return true;
}

// The field applies what the filter let through, whichever key typed it: Ctrl+H is a
// Backspace like the Backspace key.
void TForm1::ApplyTypedCharacter(char32_t Key) {
  if (Key == kBackspace) {
    Edit1->backspace();
  } else if (IsDigit(Key)) {
    Edit1->insert(QString::fromUcs4(&Key, 1));
  }
}

void TForm1::changeEvent(QEvent* event) {
  if (event->type() == QEvent::LocaleChange) ReadDecimalSeparator();
  QWidget::changeEvent(event);
}

void TForm1::closeEvent(QCloseEvent* event) {
  count_.Stop();
  QWidget::closeEvent(event);
}

void TForm1::ReadDecimalSeparator() {
  const QList<uint> separator = QLocale::system().decimalPoint().toUcs4();
  decimalSeparator_ = separator.isEmpty() ? U'.' : separator.front();
}

void TForm1::ShowBar(bool shown) {
  CountProgress->setVisible(shown);
  layout_->FitPageToControls();
}

void TForm1::ShowProgress(double share, const QString& remaining) {
  CountProgress->setValue(qRound(share * CountProgress->maximum()));
  // Once the bar reads 100 %, there is no time left to speak of.
  const bool full = CountProgress->value() == CountProgress->maximum();
  CountProgress->setFormat(remaining.isEmpty() || full ? QStringLiteral("%p %")
                                                       : QStringLiteral("%p % — ") + remaining);
  // A screen reader gets the bar's value as a number; its name carries the text it shows.
  if (CountProgress->accessibleName() != CountProgress->text()) {
    CountProgress->setAccessibleName(CountProgress->text());
  }
}

// Enter stops the count that runs and counts the field's text anew. Text that is no number
// fails here, before anything starts.
void TForm1::StartCount() {
  count_.Stop();
  const std::string text = Edit1->text().toStdString();
  std::int32_t N = 0;
  try {
    N = calc::StrToInt(text);
  } catch (...) {
    ShowErrorBox(std::current_exception(), this);
    return;
  }
  countedText_ = text;
  countedSeparator_ = decimalSeparator_;
  count_.Start(N);
}

void TForm1::ShowCounted(std::int32_t K) {
  ShowBar(false);
  const auto into = [this](QLabel* label) {
    return
        [this, label](const std::string& line) { SetCaption(label, QString::fromStdString(line)); };
  };
  std::exception_ptr failure;
  try {
    calc::ShowPrimeShare(countedText_, into(Label2), into(Label3), into(Label4), countedSeparator_,
                         [K](std::int32_t) { return std::optional{K}; });
  } catch (...) {
    failure = std::current_exception();
  }
  ShowCountEnded(failure);
}

void TForm1::ShowCountEnded(std::exception_ptr failure) {
  DescribeResultsOnTheField();
  if (!isActiveWindow() && count_.Elapsed() >= kAttentionAfter) QApplication::alert(this);
  if (failure) ShowErrorBox(failure, this);
}
