#include "ui/ErrorBox.h"

#include <QMessageBox>

#include "ui/ApplicationTitle.h"

namespace {

QString MessageOf(std::exception_ptr failure) {
  try {
    std::rethrow_exception(failure);
  } catch (const std::exception& e) {
    return QString::fromUtf8(e.what());
  } catch (...) {
    return QStringLiteral("Unknown exception");
  }
}

}  // namespace

QString ErrorBoxText(const QString& message) {
  if (message.isEmpty() || message.back() <= u'.') return message;
  return message + u'.';
}

void ShowErrorBox(std::exception_ptr failure) {
  QMessageBox box(QMessageBox::Critical, ApplicationTitle(), ErrorBoxText(MessageOf(failure)),
                  QMessageBox::Ok);
  // The message quotes the field's text, which may look like markup.
  box.setTextFormat(Qt::PlainText);
  box.exec();
}
