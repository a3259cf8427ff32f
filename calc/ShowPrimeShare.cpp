/*
 * Parses the text to N, obtains K from a counter and passes three Russian result lines to the
 * targets. One overload takes the counter from its caller; the other plugs in CountPrimes and
 * delegates. A failure partway leaves the lines already delivered in place.
 */
#include "calc/ShowPrimeShare.h"

#include "calc/Conversions.h"
#include "calc/CountPrimes.h"
#include "calc/Exceptions.h"
#include "calc/Extended.h"
#include "calc/FormatGeneral15.h"

namespace calc {
namespace {

// K ÷ N in extended precision; the x87 unit would trap the zero divisor.
Extended Share(std::int32_t K, std::int32_t N) {
  // Without this test the software type would return infinity, or NaN for K = 0, and the line
  // would read INF or NAN.
  if (N == 0) throw EZeroDivide();
  // Both operands convert exactly, so the quotient is rounded once: 1 and 4 give 0.25.
  return ToExtended(K) / ToExtended(N);
}

}  // namespace

bool ShowPrimeShare(std::string_view text, const ResultTarget& target1, const ResultTarget& target2,
                    const ResultTarget& target3, char32_t decimalSeparator,
                    const PrimeCounter& count) {
  const std::int32_t N = StrToInt(text);
  const std::optional<std::int32_t> counted = count(N);
  if (!counted) return false;
  const std::int32_t K = *counted;

  target1("Среди первых " + IntToStr(N) + " натуральных чисел существует " + IntToStr(K) +
          " простых чисел");
  // The ratio first, then the scaling: (K ÷ N) × 100, not K × 100 ÷ N.
  target2("Процент простых чисел равен: " + FormatGeneral15(Share(K, N) * 100, decimalSeparator));
  target3("Доля простых чисел равна: " + FormatGeneral15(Share(K, N), decimalSeparator));
  return true;
}

void ShowPrimeShare(std::string_view text, const ResultTarget& target1, const ResultTarget& target2,
                    const ResultTarget& target3, char32_t decimalSeparator) {
  // The result can be dropped because this counter never returns empty.
  ShowPrimeShare(text, target1, target2, target3, decimalSeparator,
                 [](std::int32_t N) -> std::optional<std::int32_t> { return CountPrimes(N); });
}

}  // namespace calc
