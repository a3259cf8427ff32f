// The error box's text and the application title that captions it.
#include <QTest>
#include <stdexcept>
#include <string>

#include "calc/Conversions.h"
#include "calc/Exceptions.h"
#include "ui/ApplicationTitle.h"
#include "ui/ErrorBox.h"

// Each test slot runs once per row added by the slot of the same name ending in _data, and
// compares one function's result with the text that row expects. Failures travel from row to slot
// as std::exception_ptr, and addColumn accepts only types known to Qt's meta-object system, hence
// this declaration.
Q_DECLARE_METATYPE(std::exception_ptr)

class ErrorBoxTest : public QObject {
  Q_OBJECT

 private slots:
  void titleFromExecutable_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("title");
    QTest::newRow("plain name") << "/usr/bin/vordalin"
                                << "vordalin";
    // Only the letters after the first change case: here V stays, while the lower-case v of the
    // row above is not raised.
    QTest::newRow("capital kept, rest lowered") << "/opt/VORDALIN"
                                                << "Vordalin";
    QTest::newRow("cut at the first dot") << "/x/Vordalin.tar.gz"
                                          << "Vordalin";
    // The dot is looked for after the last slash; cutting the whole path at its first dot would
    // leave "/a".
    QTest::newRow("dot in a directory only") << "/a.b/c.d/Prime"
                                             << "Prime";
    QTest::newRow("no directory") << "MyProg.exe"
                                  << "Myprog";
    QTest::newRow("Cyrillic") << "/x/ПРОСТЫЕ.bin"
                              << "Простые";
    QTest::newRow("leading dot leaves nothing") << "/x/.hidden"
                                                << "";
  }
  void titleFromExecutable() {
    QFETCH(QString, path);
    QFETCH(QString, title);
    QCOMPARE(ApplicationTitle(path), title);
  }

  // The last character decides: a full stop is added only if its code is above that of the full
  // stop, 0x2E. So '-' (0x2D) gets none and '/' (0x2F) does.
  void fullStop_data() {
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("text");
    QTest::newRow("letter") << "'x' is not a valid integer value"
                            << "'x' is not a valid integer value.";
    QTest::newRow("Cyrillic letter") << "Ошибка"
                                     << "Ошибка.";
    QTest::newRow("full stop already") << "Done."
                                       << "Done.";
    QTest::newRow("below the full stop: minus") << "range -"
                                                << "range -";
    QTest::newRow("below the full stop: space") << "trailing "
                                                << "trailing ";
    QTest::newRow("below the full stop: bang") << "Stop!"
                                               << "Stop!";
    QTest::newRow("just above: slash") << "path/"
                                       << "path/.";
    QTest::newRow("digit") << "code 7"
                           << "code 7.";
    // The closing quote is 0x27, so a message ending in quoted text stays without a stop.
    QTest::newRow("below the full stop: quote") << "'x'"
                                                << "'x'";
    QTest::newRow("empty") << ""
                           << "";
  }
  void fullStop() {
    QFETCH(QString, message);
    QFETCH(QString, text);
    QCOMPARE(ErrorBoxText(message), text);
  }

  void messageOfFailure_data() {
    using namespace std::string_literals;
    QTest::addColumn<std::exception_ptr>("failure");
    QTest::addColumn<QString>("message");
    // Really throws and catches, so the row holds what the conversion itself raises. A call that
    // throws nothing gives a null pointer.
    const auto thrownBy = [](auto call) {
      try {
        call();
      } catch (...) {
        return std::current_exception();
      }
      return std::exception_ptr();
    };
    // The s suffix keeps the NUL in the string. The literal is split because "\034" would be read
    // as one octal character; this way there are five.
    const std::string withNul = "12\0"s + "34";
    QTest::newRow("field text with a NUL")
        << thrownBy([&] { calc::StrToInt(withNul); })
        << QString::fromStdString("'" + withNul + "' is not a valid integer value");
    QTest::newRow("Cyrillic field text")
        << thrownBy([] { calc::StrToInt("число"); }) << "'число' is not a valid integer value";
    QTest::newRow("division by zero")
        << std::make_exception_ptr(calc::EZeroDivide()) << "Floating point division by zero";
    QTest::newRow("other exception")
        << std::make_exception_ptr(std::runtime_error("disk full")) << "disk full";
    // An int has no what() to read, so a fixed text stands in.
    QTest::newRow("not an exception") << std::make_exception_ptr(42) << "Unknown exception";
  }
  void messageOfFailure() {
    QFETCH(std::exception_ptr, failure);
    QFETCH(QString, message);
    QCOMPARE(FailureMessage(failure), message);
  }
};

QTEST_APPLESS_MAIN(ErrorBoxTest)
#include "ErrorBoxTest.moc"
