// The box that reports a failure: the message, an error icon, one OK button, the title.
#pragma once

#include <QString>
#include <QWidget>
#include <exception>

// The message followed by a full stop, unless it already ends in a character at or below ".".
QString ErrorBoxText(const QString& message);

// The failure's message, whole even where it holds a NUL.
QString FailureMessage(std::exception_ptr failure);

// Shows the failure's message in a box centred over `owner`'s window, which it blocks, and
// returns once the box is closed.
void ShowErrorBox(std::exception_ptr failure, QWidget* owner);
