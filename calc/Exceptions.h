// The failures the calculation reports; the window shows their messages in its error box.
#pragma once

#include <exception>
#include <string>

namespace calc {

class Exception : public std::exception {
 public:
  explicit Exception(std::string message) : message_(std::move(message)) {}
  const char* what() const noexcept override { return message_.c_str(); }
  // The whole message: what() ends at the first NUL, which text from the field may hold.
  const std::string& Message() const noexcept { return message_; }

 private:
  std::string message_;
};

// Text that is not a 32-bit integer.
class EConvertError : public Exception {
 public:
  using Exception::Exception;
};

// A division by zero in extended precision, which the x87 unit traps.
class EZeroDivide : public Exception {
 public:
  EZeroDivide() : Exception("Floating point division by zero") {}
};

}  // namespace calc
