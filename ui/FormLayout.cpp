#include "ui/FormLayout.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QLabel>
#include <QScreen>
#include <QScrollArea>
#include <QVBoxLayout>
#include <algorithm>

namespace {

// The form was laid out for this text height of its font; other heights scale the layout.
constexpr int kDesignedTextHeight = 23;
// Where the window's frame goes, where the window system allows.
constexpr QPoint kFramePosition{55, 72};

// A control's designed place, scaled from the designed text height to `textHeight`.
QRect Scaled(const QRect& designed, int textHeight) {
  const auto scaled = [textHeight](int v) { return v * textHeight / kDesignedTextHeight; };
  return {scaled(designed.x()), scaled(designed.y()), scaled(designed.width()),
          scaled(designed.height())};
}

// The designed frame where the screen holds it; else as much of it as the screen holds, as
// near its designed place as keeps it on the screen.
QRect WithinScreen(const QRect& designed, const QRect& screen) {
  const QSize size = designed.size().boundedTo(screen.size());
  return {std::clamp(designed.x(), screen.left(), screen.left() + screen.width() - size.width()),
          std::clamp(designed.y(), screen.top(), screen.top() + screen.height() - size.height()),
          size.width(), size.height()};
}

}  // namespace

FormLayout::FormLayout(QWidget* form) : QObject(form), form_(form) {
  for (QWidget* control : form_->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
    designedGeometry_.emplace_back(control, control->geometry());
  }
  const QSize designedSize = form_->size();
  form_->ensurePolished();
  ScrollWhenSmall();
  const int textHeight = ScaleToTextHeight();
  // A window larger than the screen scrolls, as it does when made smaller.
  const QRect frame =
      WithinScreen({kFramePosition, Scaled(QRect({}, designedSize), textHeight).size()},
                   form_->screen()->availableGeometry());
  form_->resize(frame.size());
  form_->move(frame.topLeft());
  form_->installEventFilter(this);
}

void FormLayout::FitPageToControls() {
  QRect extent;
  for (const QWidget* child : page_->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
    if (!child->isHidden()) extent = extent.united(child->geometry());
  }
  page_->setMinimumSize(extent.right() + 1, extent.bottom() + 1);
}

bool FormLayout::eventFilter(QObject* watched, QEvent* event) {
  if (watched == form_) {
    if (event->type() == QEvent::FontChange) ScaleToTextHeight();
    if (event->type() == QEvent::Move) FitOuterSizeToFrame();
  }
  return QObject::eventFilter(watched, event);
}

// The controls move onto a scrolled page that fills the window, at the same positions.
void FormLayout::ScrollWhenSmall() {
  page_ = new QWidget;
  for (QWidget* child : form_->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
    const bool hidden = child->isHidden();
    child->setParent(page_);
    child->setHidden(hidden);
  }
  auto* scroll = new QScrollArea;
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setFocusPolicy(Qt::NoFocus);  // the field is the one control that takes the focus
  scroll->setWidgetResizable(true);
  scroll->setWidget(page_);
  auto* layout = new QVBoxLayout(form_);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(scroll);
}

// The controls keep their designed places at the designed text height and scale with the
// form's text height wherever it differs, say on a screen of another density. Returns that
// height.
int FormLayout::ScaleToTextHeight() {
  const int textHeight = qRound(QFontMetricsF(form_->font()).height());
  for (const auto& [control, designed] : designedGeometry_) {
    control->setGeometry(Scaled(designed, textHeight));
    // A label sizes itself to its caption.
    if (auto* label = qobject_cast<QLabel*>(control)) label->adjustSize();
  }
  FitPageToControls();
  return textHeight;
}

// The designed size is the outer one, frame included; the frame is known only once the
// window system has put one around the window.
void FormLayout::FitOuterSizeToFrame() {
  if (frameFitted_) return;
  const QSize frame = form_->frameGeometry().size() - form_->size();
  if (frame.isNull()) return;
  frameFitted_ = true;
  form_->resize(form_->size() - frame);
}
