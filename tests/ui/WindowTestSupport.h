// What the window tests share: the form under test on a count and a clock the test drives,
// typing into it, the error box it shows.
#pragma once

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QKeyEvent>
#include <QMessageBox>
#include <QObject>
#include <QStringList>
#include <QTest>
#include <QTimer>
#include <functional>
#include <memory>

#include "FakeCount.h"
#include "ui/ListVordalin.h"

inline QStringList Results(const TForm1& form) {
  return {form.Label2->text(), form.Label3->text(), form.Label4->text()};
}

// The names and values of an object and of everything below it, as a screen reader walks them.
inline QStringList AccessibleTexts(QObject* root) {
  QStringList texts;
  const std::function<void(QAccessibleInterface*)> walk = [&](QAccessibleInterface* node) {
    texts << node->text(QAccessible::Name) << node->text(QAccessible::Value);
    for (int i = 0; i < node->childCount(); ++i) walk(node->child(i));
  };
  walk(QAccessible::queryAccessibleInterface(root));
  texts.removeAll(QString());
  return texts;
}

// What an error box showed before it was answered with OK.
struct SeenBox {
  QString text;
  QString title;
  QMessageBox::Icon icon;
  int buttonCount;
  bool okButton;
  Qt::TextFormat format;
  QStringList accessibleTexts;
  const QWidget* owner;
  QFont font;
  QStringList ownersResults;  // while the box showed
};

// Watches for modal error boxes, notes each and presses its OK button.
class ErrorBoxWatcher : public QObject {
 public:
  ErrorBoxWatcher() {
    timer_.setInterval(5);
    QObject::connect(&timer_, &QTimer::timeout, this, [this] { Answer(); });
    timer_.start();
  }

  // The boxes seen since the last call.
  QList<SeenBox> Take() { return std::exchange(seen_, {}); }
  bool Seen() const { return !seen_.isEmpty(); }

 private:
  void Answer() {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (box == nullptr || !box->isVisible()) return;
    QAbstractButton* ok = box->button(QMessageBox::Ok);
    const auto* form = qobject_cast<const TForm1*>(box->parentWidget());
    seen_.append({box->text(), box->windowTitle(), box->icon(),
                  static_cast<int>(box->buttons().size()), ok != nullptr, box->textFormat(),
                  AccessibleTexts(box), box->parentWidget(), box->font(),
                  form != nullptr ? Results(*form) : QStringList()});
    if (ok != nullptr)
      ok->click();
    else
      box->reject();
  }

  QTimer timer_;
  QList<SeenBox> seen_;
};

// Sends a key press and release the way the X server delivers them, text included.
inline void SendKey(QWidget* to, int key, Qt::KeyboardModifiers modifiers, const QString& text) {
  QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
  QKeyEvent release(QEvent::KeyRelease, key, modifiers, text);
  QApplication::sendEvent(to, &press);
  QApplication::sendEvent(to, &release);
}

inline RunningCount* CountOf(const TForm1& form) { return form.findChild<RunningCount*>(); }

// What every window test class starts from: a new form on the screen for each test, on a count
// and a clock of the test's own, and a watcher that answers its error boxes. A test takes the
// boxes it expects; any other fails it.
class WindowTest : public QObject {
  Q_OBJECT

 private slots:
  void init() {
    boxes_ = std::make_unique<ErrorBoxWatcher>();
    counter_ = FakeCounter{};
    clock_ = FakeClock{};
    form_ = std::make_unique<TForm1>(CountTools{counter_.Counter(), clock_.Clock()});
    form_->show();
    QVERIFY(QTest::qWaitForWindowExposed(form_.get()));
  }

  void cleanup() {
    const QList<SeenBox> unexpected = boxes_->Take();
    counter_.ReleaseAll();
    form_.reset();
    QVERIFY2(unexpected.isEmpty(), qPrintable("unexpected box: " + unexpected.value(0).text));
  }

 protected:
  FakeCounter counter_;
  FakeClock clock_;
  std::unique_ptr<TForm1> form_;
  std::unique_ptr<ErrorBoxWatcher> boxes_;
};
