// Any text through the three result lines, with a count that stays quick for huge N:
// the conversion error with no line written, or three lines that fit N and its count,
// or, for N = 0, the division error right after the first line.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "calc/CountPrimes.h"
#include "calc/Exceptions.h"
#include "calc/FormatGeneral15.h"
#include "calc/ShowPrimeShare.h"
#include "fuzz/FuzzCheck.h"
#include "fuzz/IntegerTextModel.h"
#include "fuzz/PrimeReference.h"

namespace {

// Up to here the real count is quick enough to run on every input.
constexpr std::int32_t kCountedDirectly = 3000;

// 1 counts as a prime, so K is one more than the primes up to N.
std::int32_t ReferenceCount(std::int32_t N) { return N < 2 ? 1 : 1 + fuzz::PrimesUpTo(N); }

// Up to 3000 the real count runs and must agree with the sieve; above that the sieve's figure is
// used alone, so a huge N stays cheap. Zero and negative N also go through the real count, which
// must then give 1. For N = 10 the primes 2, 3, 5 and 7 make K = 5.
std::int32_t Count(std::int32_t N) {
  if (N > kCountedDirectly) return ReferenceCount(N);
  const std::int32_t K = calc::CountPrimes(N);
  if (K != ReferenceCount(N)) {
    fuzz::Fail("CountPrimes(" + std::to_string(N) + ") = " + std::to_string(K) + ", not " +
               std::to_string(ReferenceCount(N)));
  }
  return K;
}

// The target is numbered from 0 here, while the failure messages add 1.
struct Written {
  int target;
  std::string line;
};

// The targets share one vector, so the order of lines is kept across them and not just within
// each. Each target holds a pointer to its recorder, which must therefore stay in place for as
// long as a target may be called.
class Recorder {
 public:
  calc::ResultTarget Target(int i) {
    return [this, i](const std::string& line) { written_.push_back({i, line}); };
  }
  const std::vector<Written>& Lines() const { return written_; }

 private:
  std::vector<Written> written_;
};

// Line i must have gone to target i, so a right text in the wrong place or order fails too. The
// sizes are compared first because the loop indexes got by the length of want, which relies on
// Fail not returning.
void ExpectLines(std::string_view text, const std::vector<Written>& got,
                 const std::vector<std::string>& want) {
  if (got.size() != want.size()) {
    fuzz::Fail(fuzz::Quoted(text) + " wrote " + std::to_string(got.size()) + " lines, not " +
               std::to_string(want.size()));
  }
  for (std::size_t i = 0; i < want.size(); ++i) {
    if (got[i].target != static_cast<int>(i) || got[i].line != want[i]) {
      fuzz::Fail(fuzz::Quoted(text) + " wrote " + fuzz::Quoted(got[i].line) + " to target " +
                 std::to_string(got[i].target + 1) + ", expected " + fuzz::Quoted(want[i]) +
                 " to target " + std::to_string(i + 1));
    }
  }
}

// N = 10 with K = 5 gives a share of 0.5 and a percentage of 50; a negative N goes the same way,
// so −5 with K = 1 gives −0.2 and −20. N = 0 stops after the first line, as the share would divide
// by zero.
std::vector<std::string> ExpectedLines(std::int32_t N, std::int32_t K) {
  std::vector<std::string> lines = {"Среди первых " + std::to_string(N) +
                                    " натуральных чисел существует " + std::to_string(K) +
                                    " простых чисел"};
  if (N == 0) return lines;
  // Both operands are widened before dividing, as an integer division would turn 5 / 10 into 0.
  const long double share = static_cast<long double>(K) / static_cast<long double>(N);
  lines.push_back("Процент простых чисел равен: " + calc::FormatGeneral15(share * 100, U','));
  lines.push_back("Доля простых чисел равна: " + calc::FormatGeneral15(share, U','));
  return lines;
}

void CheckConversionError(std::string_view text, const calc::EConvertError& error,
                          const std::vector<Written>& got) {
  // This tests whether the model has a value, not what the value is, so an error for the text "0"
  // is reported as well.
  if (fuzz::ModelIntegerValue(text)) fuzz::Fail("conversion error for " + fuzz::Quoted(text));
  if (!got.empty()) fuzz::Fail(fuzz::Quoted(text) + " wrote a line before the conversion error");
  if (!fuzz::IsConversionMessageFor(text, error.what())) {
    fuzz::Fail("message for " + fuzz::Quoted(text) + " was " + fuzz::Quoted(error.what()));
  }
}

// The call may end in a conversion error, a division error or a normal return, and each way out is
// held against the model's reading of the same text.
void CheckCountedLines(std::string_view text) {
  Recorder recorder;
  std::vector<std::int32_t> counted;
  const calc::PrimeCounter counter = [&counted](std::int32_t N) -> std::optional<std::int32_t> {
    // Keeping each N passed in lets one comparison show both how often the counter ran and with
    // what number.
    counted.push_back(N);
    return Count(N);
  };
  bool shown = false;
  try {
    shown = calc::ShowPrimeShare(text, recorder.Target(0), recorder.Target(1), recorder.Target(2),
                                 U',', counter);
  } catch (const calc::EConvertError& error) {
    CheckConversionError(text, error, recorder.Lines());
    return;
  } catch (const calc::EZeroDivide&) {
    // An empty optional is unequal to 0, so this catches a division error for text that is no
    // integer as well as for a nonzero N.
    if (fuzz::ModelIntegerValue(text) != 0) {
      fuzz::Fail("division error for " + fuzz::Quoted(text));
    }
    // Zero must still be counted once, because the first line, written before the division fails,
    // holds its K of 1.
    if (counted != std::vector<std::int32_t>{0}) fuzz::Fail("did not count once for N = 0");
    ExpectLines(text, recorder.Lines(), ExpectedLines(0, Count(0)));
    return;
  }
  const auto N = fuzz::ModelIntegerValue(text);
  // Reached only when nothing was thrown, which neither a non-integer nor zero may do. The uses of
  // *N below need this check to come first.
  if (!N || *N == 0) fuzz::Fail("no error for " + fuzz::Quoted(text));
  if (!shown) fuzz::Fail(fuzz::Quoted(text) + " reported no lines");
  if (counted != std::vector<std::int32_t>{*N}) {
    fuzz::Fail(fuzz::Quoted(text) + " did not count exactly once for " + std::to_string(*N));
  }
  ExpectLines(text, recorder.Lines(), ExpectedLines(*N, Count(*N)));
}

// A count that gives up leaves every target alone.
void CheckAbandonedCount(std::string_view text) {
  Recorder recorder;
  const calc::PrimeCounter abandon = [](std::int32_t) -> std::optional<std::int32_t> {
    return std::nullopt;
  };
  // A division error has no handler here: without a count there is nothing to divide, so even "0"
  // must return false, and an EZeroDivide would escape and end the run.
  try {
    const bool shown = calc::ShowPrimeShare(text, recorder.Target(0), recorder.Target(1),
                                            recorder.Target(2), U',', abandon);
    if (shown) fuzz::Fail(fuzz::Quoted(text) + " reported lines for an abandoned count");
  } catch (const calc::EConvertError& error) {
    CheckConversionError(text, error, recorder.Lines());
  }
  if (!recorder.Lines().empty()) fuzz::Fail(fuzz::Quoted(text) + " wrote a line with no count");
}

}  // namespace

// The input has no terminating zero and may hold zero bytes, so its length travels with it in the
// view.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  CheckCountedLines(text);
  CheckAbandonedCount(text);
  return 0;
}
