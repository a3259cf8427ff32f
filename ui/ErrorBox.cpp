#include "ui/ErrorBox.h"

#include <QMessageBox>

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

QString ErrorBoxText(const QString& message) {
  if (message.isEmpty() || message.back() <= u'.') return message;
  return message + u'.';
}

void ShowErrorBox(std::exception_ptr failure, QWidget* owner) {
  QMessageBox box(QMessageBox::Critical, ApplicationTitle(), ErrorBoxText(FailureMessage(failure)),
                  QMessageBox::Ok, owner);
  // The message quotes the field's text, which may look like markup.
  box.setTextFormat(Qt::PlainText);
  box.exec();
}
