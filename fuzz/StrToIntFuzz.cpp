// Any bytes through the text-to-integer conversion: the model's value, or the exact error.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "calc/Conversions.h"
#include "calc/Exceptions.h"
#include "fuzz/FuzzCheck.h"
#include "fuzz/IntegerTextModel.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  // The model is asked first, so both outcomes below are judged against an answer that does not
  // depend on the conversion.
  const auto expected = fuzz::ModelIntegerValue(text);
  try {
    const std::int32_t value = calc::StrToInt(text);
    // A missing value must be reported before the next test, which dereferences expected.
    if (!expected) fuzz::Fail("accepted " + fuzz::Quoted(text) + " as " + std::to_string(value));
    if (value != *expected) {
      fuzz::Fail("read " + fuzz::Quoted(text) + " as " + std::to_string(value) + ", not " +
                 std::to_string(*expected));
    }
  } catch (const calc::EConvertError& error) {
    // Only EConvertError counts as a rejection; an exception of another type leaves the function
    // and ends the run.
    if (expected) fuzz::Fail("rejected " + fuzz::Quoted(text));
    if (!fuzz::IsConversionMessageFor(text, error.what())) {
      fuzz::Fail("message for " + fuzz::Quoted(text) + " was " + fuzz::Quoted(error.what()));
    }
  }
  return 0;
}
