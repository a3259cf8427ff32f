#include "ui/ListVordalin.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFontMetricsF>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QProgressBar>
#include <QScrollArea>
#include <QVBoxLayout>
#include <chrono>
#include <iterator>

#include "ui/ErrorBox.h"

namespace {

constexpr char32_t kBackspace = 8;
constexpr char32_t kEnter = 13;
constexpr int kMaxTypedLength = 10;

// The form was laid out for this text height of its font; other heights scale the layout.
constexpr int kDesignedTextHeight = 23;
// A count that ran this long asks for attention when it ends while another window is active:
// the user has likely gone elsewhere meanwhile.
constexpr std::chrono::seconds kAttentionAfter{5};
// Where the window's frame goes, where the window system allows.
constexpr QPoint kFramePosition{55, 72};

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

// A control's designed place, scaled from the designed text height to `textHeight`.
QRect Scaled(const QRect& designed, int textHeight) {
  const auto scaled = [textHeight](int v) { return v * textHeight / kDesignedTextHeight; };
  return {scaled(designed.x()), scaled(designed.y()), scaled(designed.width()),
          scaled(designed.height())};
}

// The form's contents reach as far right and down as their furthest shown control, so the
// window scrolls once it is made smaller than that, and only over something to see.
void FitContentsToControls(QWidget* contents) {
  QRect extent;
  for (const QWidget* child : contents->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
    if (!child->isHidden()) extent = extent.united(child->geometry());
  }
  contents->setMinimumSize(extent.right() + 1, extent.bottom() + 1);
}

// A label sizes itself to its caption.
void SetCaption(QLabel* label, const QString& caption) {
  label->setText(caption);
  label->adjustSize();
  FitContentsToControls(label->parentWidget());
}

}  // namespace

TForm1::TForm1(QWidget* parent) : QWidget(parent) {
  setupUi(this);
  setWindowTitle(windowTitle() + u' ' + QStringLiteral(VORDALIN_HOMEPAGE_URL));
  // Characters reach the filter only as key presses, never composed by an input method.
  Edit1->setAttribute(Qt::WA_InputMethodEnabled, false);
  Edit1->installEventFilter(this);
  for (QWidget* control : findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
    designedGeometry_.emplace_back(control, control->geometry());
  }
  const QSize designedSize = size();
  ensurePolished();
  ScrollWhenSmall();
  ScaleToTextHeight();
  resize(Scaled(QRect({}, designedSize), textHeight_).size());
  move(kFramePosition);
  ReadDecimalSeparator();
  connect(&count_, &RunningCount::Started, this, [this] {
    ShowProgress(0, {});
    ShowBar(true);
  });
  connect(&count_, &RunningCount::Progressed, this, &TForm1::ShowProgress);
  connect(&count_, &RunningCount::Finished, this, &TForm1::ShowCountFinished);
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
    count_.Start(Edit1->text().toStdString(), decimalSeparator_);
  } else if (L < kMaxTypedLength && IsDigit(Key)) {
    acceptEdit();
  } else {
    Key = 0;
  }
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
  // The constructor scales the controls once they are on their page.
  if (event->type() == QEvent::FontChange && contents_ != nullptr) ScaleToTextHeight();
  QWidget::changeEvent(event);
}

void TForm1::closeEvent(QCloseEvent* event) {
  count_.Stop();
  QWidget::closeEvent(event);
}

void TForm1::moveEvent(QMoveEvent* event) {
  FitOuterSizeToFrame();
  QWidget::moveEvent(event);
}

// The controls keep their designed places at the designed text height and scale with the
// form's text height wherever it differs, say on a screen of another density.
void TForm1::ScaleToTextHeight() {
  textHeight_ = qRound(QFontMetricsF(font()).height());
  for (const auto& [control, designed] : designedGeometry_) {
    control->setGeometry(Scaled(designed, textHeight_));
  }
  for (QLabel* label : {Label1, Label2, Label3, Label4}) label->adjustSize();
  FitContentsToControls(contents_);
}

// The controls move onto a scrolled page that fills the window, at the same positions.
void TForm1::ScrollWhenSmall() {
  contents_ = new QWidget;
  for (QWidget* child : findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
    const bool hidden = child->isHidden();
    child->setParent(contents_);
    child->setHidden(hidden);
  }
  auto* scroll = new QScrollArea;
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setFocusPolicy(Qt::NoFocus);  // Edit1 is the one control that takes the focus
  scroll->setWidgetResizable(true);
  scroll->setWidget(contents_);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(scroll);
}

// The designed size is the outer one, frame included; the frame is known only once the
// window system has put one around the window.
void TForm1::FitOuterSizeToFrame() {
  if (frameFitted_) return;
  const QSize frame = frameGeometry().size() - size();
  if (frame.isNull()) return;
  frameFitted_ = true;
  resize(size() - frame);
}

void TForm1::ReadDecimalSeparator() {
  const QList<uint> separator = QLocale::system().decimalPoint().toUcs4();
  decimalSeparator_ = separator.isEmpty() ? U'.' : separator.front();
}

void TForm1::ShowBar(bool shown) {
  CountProgress->setVisible(shown);
  FitContentsToControls(contents_);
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

void TForm1::ShowCountFinished(const QStringList& lines, std::exception_ptr failure) {
  ShowBar(false);
  QLabel* const targets[] = {Label2, Label3, Label4};
  for (qsizetype i = 0; i < lines.size() && i < qsizetype(std::size(targets)); ++i) {
    SetCaption(targets[i], lines[i]);
  }
  DescribeResultsOnTheField();
  if (!isActiveWindow() && count_.Elapsed() >= kAttentionAfter) QApplication::alert(this);
  if (failure) ShowErrorBox(failure);
}
