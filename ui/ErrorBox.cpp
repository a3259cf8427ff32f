#include "ui/ErrorBox.h"

#include <QClipboard>
#include <QFontMetricsF>
#include <QGridLayout>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QScreen>
#include <QScrollBar>
#include <QTextLayout>
#include <algorithm>

#include "calc/Exceptions.h"
#include "ui/ApplicationTitle.h"

QString FailureMessage(std::exception_ptr failure) {
  try {
    std::rethrow_exception(failure);
  } catch (const calc::Exception& e) {
    const std::string& message = e.Message();
    return QString::fromUtf8(message.data(), static_cast<qsizetype>(message.size()));
  } catch (const std::exception& e) {
    return QString::fromUtf8(e.what());
  } catch (...) {
    return QStringLiteral("Unknown exception");
  }
}

namespace {

// Qt wraps a box's message at spaces only, so a long field text quoted in it runs off the
// box's edge; past this width the message goes into a view of its own that wraps anywhere.
int WidestQtWraps(const QRect& screen) { return std::min(screen.width() / 2, 500); }

// Room on the screen for the frame a window manager puts around the box: its title bar and
// borders.
constexpr int kFrameRoom = 48;
// A pixel or two that the view's own layout may take beside the text's.
constexpr int kSlack = 4;

// The height the message takes at `width` in `font`, wrapped anywhere, as a plain text view
// lays it out: line by line.
double WrappedHeight(const QString& text, const QFont& font, double width) {
  QTextLayout layout(text, font);
  QTextOption option;
  option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  layout.setTextOption(option);
  double height = 0;
  layout.beginLayout();
  for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
    line.setLineWidth(width);
    height += line.height();
  }
  layout.endLayout();
  return height;
}

// The box's own label keeps the text, which the box still reports as its own; the view in its
// place shows it, wrapped within the screen, scrolled where even that is too little.
void WrapAnywhere(QMessageBox& box, const QRect& screen) {
  auto* label = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
  auto* grid = qobject_cast<QGridLayout*>(box.layout());
  if (label == nullptr || grid == nullptr) return;
  int row = 0, column = 0, rows = 0, columns = 0;
  grid->getItemPosition(grid->indexOf(label), &row, &column, &rows, &columns);

  auto* view = new QPlainTextEdit(label->text());
  view->setObjectName(QStringLiteral("wrappedMessage"));
  view->setReadOnly(true);
  view->setTextInteractionFlags(Qt::TextSelectableByMouse);
  view->setFocusPolicy(Qt::NoFocus);  // Enter and Esc still answer the box
  view->setFrameShape(QFrame::NoFrame);
  view->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // On the box's own background, as the label's text is.
  QPalette palette = view->palette();
  palette.setColor(QPalette::Base, palette.color(QPalette::Window));
  view->setPalette(palette);
  label->hide();
  grid->addWidget(view, row, column, rows, columns);
  // What the box needs beside the message: the icon, the button, the margins.
  view->setFixedSize(0, 0);
  const QSize around = box.sizeHint();

  // As narrow as Qt's own box, widened until the text fits the screen's height or the box
  // its width.
  const QString& text = label->text();
  const QFont font = view->font();
  const double margins = 2 * view->document()->documentMargin();
  const double widest = screen.width() - kFrameRoom - around.width() - margins - kSlack;
  const double tallest = screen.height() - kFrameRoom - around.height();
  double width = WidestQtWraps(screen);
  while (width < widest && WrappedHeight(text, font, width) + margins + kSlack > tallest) {
    width = std::min(widest, width * 1.25);
  }
  const double height = WrappedHeight(text, font, width) + margins;
  const int scrollBar = height > tallest ? view->verticalScrollBar()->sizeHint().width() : 0;
  view->setFixedSize(qCeil(width + margins) + scrollBar + kSlack,
                     qCeil(std::min(height + kSlack, tallest)));
}

// What a window manager put around `window`: its title bar and borders.
QMargins FrameOf(const QWidget* window) {
  if (window == nullptr) return {};
  const QRect outer = window->frameGeometry();
  const QRect inner = window->geometry();
  return {inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
          outer.bottom() - inner.bottom()};
}

// Ctrl+C and Ctrl+Insert copy the message wherever the focus is in the box, as message boxes
// do on Windows, where Qt's box alone does it.
class CopiesMessage : public QObject {
 public:
  explicit CopiesMessage(QMessageBox& box) : QObject(&box), box_(box) {
    box.installEventFilter(this);
    for (QWidget* child : box.findChildren<QWidget*>()) child->installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::KeyPress ||
        !static_cast<QKeyEvent*>(event)->matches(QKeySequence::Copy)) {
      return QObject::eventFilter(watched, event);
    }
    QGuiApplication::clipboard()->setText(box_.text());
    return true;
  }

 private:
  QMessageBox& box_;
};

// Qt narrows a box whenever it shows it or lays it out anew, cutting off what lies beyond: on a
// screen wider than 1024 to 480 less than the screen, at most 1000. A message in a view of its
// own was already fitted to the screen, and its box takes the size the view asks for.
class Box : public QMessageBox {
 public:
  using QMessageBox::QMessageBox;

  // Before the box is shown, at the size the view asks for, centred over `window` and, with
  // the frame the window manager puts around it as it did around the window, within the
  // screen: Qt would centre it at its own width.
  void PlaceOver(const QWidget* window, const QRect& available) {
    const QMargins frame = FrameOf(window);
    QRect outer = QRect({}, layout()->totalMinimumSize()).marginsAdded(frame);
    outer.moveCenter(window != nullptr ? window->frameGeometry().center() : available.center());
    setGeometry(WithinScreen(outer, available).marginsRemoved(frame));
  }

 protected:
  bool event(QEvent* event) override {
    const bool handled = QMessageBox::event(event);
    if (event->type() == QEvent::LayoutRequest) FitToView();
    if (event->type() == QEvent::Move) KeepFrameOnScreen();
    return handled;
  }

  void showEvent(QShowEvent* event) override {
    QMessageBox::showEvent(event);
    FitToView();
  }

 private:
  static QRect WithinScreen(QRect outer, const QRect& available) {
    outer.moveTo(
        std::clamp(outer.x(), available.x(),
                   std::max(available.x(), available.x() + available.width() - outer.width())),
        std::clamp(outer.y(), available.y(),
                   std::max(available.y(), available.y() + available.height() - outer.height())));
    return outer;
  }

  // A window manager may still place the box itself, its title bar off the screen: once the
  // frame is there, the box moves back within the screen.
  void KeepFrameOnScreen() {
    if (!isVisible() || findChild<QPlainTextEdit*>() == nullptr) return;
    const QMargins frame = FrameOf(this);
    const QRect available = screen()->availableGeometry();
    if (frame.isNull() || available.contains(frameGeometry())) return;
    setGeometry(WithinScreen(frameGeometry(), available).marginsRemoved(frame));
  }

  void FitToView() {
    if (findChild<QPlainTextEdit*>() == nullptr) return;
    const QSize needed = layout()->totalMinimumSize();
    if (size() == needed) return;
    setFixedSize(needed);
    // Else Qt's own layout would narrow it again.
    QCoreApplication::removePostedEvents(this, QEvent::LayoutRequest);
  }
};

}  // namespace

QString ErrorBoxText(const QString& message) {
  if (message.isEmpty() || message.back() <= u'.') return message;
  return message + u'.';
}

void ShowErrorBox(std::exception_ptr failure, QWidget* owner) {
  Box box(QMessageBox::Critical, ApplicationTitle(), ErrorBoxText(FailureMessage(failure)),
          QMessageBox::Ok, owner);
  // The message quotes the field's text, which may look like markup.
  box.setTextFormat(Qt::PlainText);
  const QScreen* screen = owner != nullptr ? owner->screen() : box.screen();
  const QRect available = screen->availableGeometry();
  if (QFontMetricsF(box.font()).horizontalAdvance(box.text()) > WidestQtWraps(available)) {
    WrapAnywhere(box, available);
    box.PlaceOver(owner != nullptr ? owner->window() : nullptr, available);
  }
  new CopiesMessage(box);
  box.exec();
}
