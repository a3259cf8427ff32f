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
#include <string>
#include <vector>

#include "calc/CountPrimes.h"
#include "calc/ShowPrimeShare.h"
#include "ui/ErrorBox.h"

namespace {

constexpr char32_t kBackspace = 8;
constexpr char32_t kEnter = 13;
constexpr int kMaxTypedLength = 10;

// The form was laid out for this text height of its font; other heights scale the layout.
constexpr int kDesignedTextHeight = 23;
// A count that ran this long asks for attention when it ends while another window is active:
// the user has likely gone elsewhere meanwhile.
constexpr qint64 kAttentionAfterMs = 5000;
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

// The form's contents reach as far right and down as their furthest control, hidden or not,
// so the window scrolls once it is made smaller than that.
void FitContentsToControls(QWidget* contents) {
  QRect extent;
  for (const QWidget* child : contents->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
    extent = extent.united(child->geometry());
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
  connect(this, &TForm1::Posted, this, &TForm1::DeliverPosted, Qt::QueuedConnection);
  setWindowTitle(windowTitle() + u' ' + QStringLiteral(VORDALIN_HOMEPAGE_URL));
  // Characters reach the filter only as key presses, never composed by an input method.
  Edit1->setAttribute(Qt::WA_InputMethodEnabled, false);
  Edit1->installEventFilter(this);
  ScaleToTextHeight();
  for (QLabel* label : {Label1, Label2, Label3, Label4}) label->adjustSize();
  ScrollWhenSmall();
  move(kFramePosition);
  ReadDecimalSeparator();
}

TForm1::~TForm1() { StopCount(); }

// Row for row by L, the field's length before the character: Backspace always passes; an
// empty field takes 1 to 9 only; Enter starts the count; digits pass below ten characters.
void TForm1::Edit1KeyPress(char32_t& Key) {
  const qsizetype L = Edit1->text().size();
  const auto acceptEdit = [this] {
    // A count still running belongs to the old text.
    StopCount();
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
    StartShare();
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
  if (key->key() == Qt::Key_Escape) StopCount();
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
  StopCount();
  QWidget::closeEvent(event);
}

void TForm1::moveEvent(QMoveEvent* event) {
  FitOuterSizeToFrame();
  QWidget::moveEvent(event);
}

void TForm1::ScaleToTextHeight() {
  ensurePolished();
  const int textHeight = qRound(QFontMetricsF(font()).height());
  if (textHeight == kDesignedTextHeight) return;
  const auto scaled = [textHeight](int v) { return v * textHeight / kDesignedTextHeight; };
  for (QWidget* child : findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
    const QRect r = child->geometry();
    child->setGeometry(scaled(r.x()), scaled(r.y()), scaled(r.width()), scaled(r.height()));
  }
  resize(scaled(width()), scaled(height()));
}

// The controls move onto a scrolled page that fills the window, at the same positions.
void TForm1::ScrollWhenSmall() {
  auto* contents = new QWidget;
  for (QWidget* child : findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
    const bool hidden = child->isHidden();
    child->setParent(contents);
    child->setHidden(hidden);
  }
  FitContentsToControls(contents);
  auto* scroll = new QScrollArea;
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setFocusPolicy(Qt::NoFocus);  // Edit1 is the one control that takes the focus
  scroll->setWidgetResizable(true);
  scroll->setWidget(contents);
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

void TForm1::StartShare() {
  const std::uint64_t generation = ++generation_;
  count_.Run([this, generation, text = Edit1->text().toStdString(),
              separator = decimalSeparator_](std::stop_token stop) {
    const auto progress = [this, generation](double fraction) {
      Post(generation, [this, fraction] { ShowProgress(fraction); });
    };
    // The lines reach the labels together when the job ends, so that a stop can never leave
    // the labels holding some lines of one count beside those of another.
    std::vector<std::string> lines;
    const auto target = [&lines](const std::string& line) { lines.push_back(line); };
    std::exception_ptr failure;
    try {
      calc::ShowPrimeShare(text, target, target, target, separator,
                           [&](std::int32_t N) { return calc::CountPrimes(N, progress, stop); });
    } catch (...) {
      failure = std::current_exception();
    }
    Post(generation, [this, lines = std::move(lines), failure] { FinishCount(lines, failure); });
  });
  // Only once the thread is there: if it cannot be made, the error box says so and no bar
  // is left waiting for a count that never runs.
  ShowProgress(0);
  CountProgress->show();
  countClock_.start();
}

void TForm1::ShowProgress(double fraction) {
  CountProgress->setValue(qRound(fraction * CountProgress->maximum()));
  // A screen reader gets the bar's value as a number; its name carries the text it shows.
  if (CountProgress->accessibleName() != CountProgress->text()) {
    CountProgress->setAccessibleName(CountProgress->text());
  }
}

void TForm1::StopCount() {
  ++generation_;
  count_.Stop();
  CountProgress->hide();
}

void TForm1::Post(std::uint64_t generation, std::function<void()> deliver) {
  {
    std::lock_guard lock(postedMutex_);
    posted_.emplace_back(generation, std::move(deliver));
  }
  emit Posted();
}

void TForm1::DeliverPosted() {
  decltype(posted_) posted;
  {
    std::lock_guard lock(postedMutex_);
    posted.swap(posted_);
  }
  for (auto& [generation, deliver] : posted) {
    if (generation == generation_) deliver();
  }
}

void TForm1::FinishCount(const std::vector<std::string>& lines, std::exception_ptr failure) {
  CountProgress->hide();
  QLabel* const targets[] = {Label2, Label3, Label4};
  for (std::size_t i = 0; i < lines.size() && i < std::size(targets); ++i) {
    SetCaption(targets[i], QString::fromStdString(lines[i]));
  }
  DescribeResultsOnTheField();
  if (!isActiveWindow() && countClock_.elapsed() >= kAttentionAfterMs) QApplication::alert(this);
  if (failure) ShowErrorBox(failure);
}
