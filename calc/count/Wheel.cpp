#include "calc/count/Wheel.h"

#include <utility>

namespace calc {
namespace {

// [k]: the product of p^(k's exponent of p) over the wheel primes, read like a class.
constexpr auto kDivisorOfDigits = [] {
  std::array<std::uint32_t, kWheelClasses> divisors{};
  for (std::uint32_t k = 0; k < kWheelClasses; ++k) {
    divisors[k] = 1;
    for (std::size_t i = 0; i < kWheelPrimeCount; ++i) {
      for (std::uint32_t e = 0; e < ExponentOf(k, i); ++e) divisors[k] *= kWheelPrimes[i];
    }
  }
  return divisors;
}();

// Constant divisors, which the compiler turns into multiplies.
template <std::size_t... k>
void CountMultiples(std::uint32_t y, ClassCounts& counts, std::index_sequence<k...>) {
  ((counts[k] = y / kDivisorOfDigits[k]), ...);
}

// Calls step(k, k + place of prime i) for each class k whose exponent of prime i lies below its
// cap, the exponents ascending.
template <typename Step>
void AlongPrime(std::size_t i, Step step) {
  const std::uint32_t place = kClassRadix[i];
  for (std::uint32_t outer = 0; outer < kWheelClasses; outer += kClassRadix[i + 1]) {
    for (std::uint32_t exponent = 0; exponent < kWheelExponents[i]; ++exponent) {
      const std::uint32_t at = outer + exponent * place;
      for (std::uint32_t inner = 0; inner < place; ++inner) step(at + inner, at + inner + place);
    }
  }
}

}  // namespace

ClassCounts MembersUpTo(std::uint32_t y) {
  // The multiples of each product first; then, prime by prime, an exponent below the cap keeps
  // the multiples of p^k that are not multiples of p^(k+1).
  ClassCounts counts;
  CountMultiples(y, counts, std::make_index_sequence<kWheelClasses>());
  for (std::size_t i = 0; i < kWheelPrimeCount; ++i) {
    AlongPrime(i, [&](std::uint32_t k, std::uint32_t above) { counts[k] -= counts[above]; });
  }
  return counts;
}

ClassCounts CoveredSums(ClassCounts counts) {
  for (std::size_t i = 0; i < kWheelPrimeCount; ++i) {
    AlongPrime(i, [&](std::uint32_t k, std::uint32_t above) { counts[above] += counts[k]; });
  }
  return counts;
}

}  // namespace calc
