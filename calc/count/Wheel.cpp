#include "calc/count/Wheel.h"

#include <algorithm>
#include <bit>
#include <utility>
#include <vector>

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
void CountMultiples(std::uint32_t y, std::uint32_t* counts, std::index_sequence<k...>) {
  ((counts[k] = y / kDivisorOfDigits[k]), ...);
}

// [i][k]: all ones where class k's exponent of kWheelPrimes[i] lies below its cap.
constexpr auto kBelowCap = [] {
  std::array<std::array<std::uint32_t, kWheelClasses>, kWheelPrimeCount> masks{};
  for (std::size_t i = 0; i < kWheelPrimeCount; ++i) {
    for (std::uint32_t k = 0; k < kWheelClasses; ++k) {
      masks[i][k] = ExponentOf(k, i) < kWheelExponents[i] ? ~std::uint32_t{0} : 0;
    }
  }
  return masks;
}();

// Along one prime: for each class k whose exponent of the prime lies below its cap, takes the
// count of the class above it off counts[k]. Ascending, each reads the one above before it
// changes; the whole span at once, so that it goes in vector registers. The classes of the top
// place have no class above them.
template <std::size_t i>
void AlongPrime(std::uint32_t* counts) {
  constexpr std::uint32_t place = kClassRadix[i];
  for (std::uint32_t k = 0; k < kWheelClasses - place; ++k) {
    counts[k] -= counts[k + place] & kBelowCap[i][k];
  }
}

// Along each prime in turn. On a bare pointer, as unoptimized builds run it before every count.
template <std::size_t... i>
void AlongEachPrime(std::uint32_t* counts, std::index_sequence<i...>) {
  (AlongPrime<i>(counts), ...);
}
void AlongEachPrime(std::uint32_t* counts) {
  AlongEachPrime(counts, std::make_index_sequence<kWheelPrimeCount>());
}

// Each product of the sieved primes, ascending, with the tables its primes lie in and whether
// it is of an even number of primes.
struct SievedProduct {
  std::uint64_t product;
  std::uint32_t tables;
  bool adds;
};
constexpr auto kSievedProducts = [] {
  std::array<SievedProduct, std::size_t{1} << kSievedPrimeCount> products{};
  for (std::uint32_t primes = 0; primes < products.size(); ++primes) {
    products[primes] = SievedProduct{ProductOfPrimes(primes), TablesOfPrimes(primes),
                                     std::popcount(primes) % 2 == 0};
  }
  std::sort(products.begin(), products.end(),
            [](const SievedProduct& a, const SievedProduct& b) { return a.product < b.product; });
  return products;
}();

// [v]: the numbers in 1…v that no prime of the table divides, for v below its product; made
// once a process, by whoever asks first.
template <std::size_t kTable>
const std::uint32_t* CoprimesUpTo() {
  static const std::vector<std::uint32_t> upTo = [] {
    constexpr std::uint32_t kProduct = coprimes_detail::ProductOfTable(kTable);
    std::vector<std::uint32_t> counts(kProduct, 0);
    for (std::uint32_t v = 1; v < kProduct; ++v) {
      counts[v] = counts[v - 1] + (coprimes_detail::CoprimeBitOf<kTable>(v) != 0);
    }
    return counts;
  }();
  return upTo.data();
}

// For each k, adds sign times the numbers in 1…⌊w / kDivisorOfDigits[k]⌋ that no prime of the
// table divides, from its table: a period's count for each whole period, then the rest's.
template <std::size_t kTable, std::size_t... k>
void AddCoprimeMultiples(std::uint32_t w, std::uint32_t sign, std::uint32_t* counts,
                         std::index_sequence<k...>) {
  constexpr std::uint32_t kProduct = coprimes_detail::ProductOfTable(kTable);
  const std::uint32_t* upTo = CoprimesUpTo<kTable>();
  const std::uint32_t perPeriod = upTo[kProduct - 1];
  const auto coprimesUpTo = [&](std::uint32_t v) {
    return v / kProduct * perPeriod + upTo[v % kProduct];
  };
  ((counts[k] += sign * coprimesUpTo(w / kDivisorOfDigits[k])), ...);
}

using CoprimeMultiplesAdder = void (*)(std::uint32_t w, std::uint32_t sign, std::uint32_t* counts);
template <std::size_t kTable>
void AddCoprimeMultiplesOf(std::uint32_t w, std::uint32_t sign, std::uint32_t* counts) {
  AddCoprimeMultiples<kTable>(w, sign, counts, std::make_index_sequence<kWheelClasses>());
}
template <std::size_t... table>
constexpr std::array<CoprimeMultiplesAdder, sizeof...(table)> AddersOf(
    std::index_sequence<table...>) {
  return {&AddCoprimeMultiplesOf<table>...};
}
// [t]: the adder of table t.
constexpr auto kCoprimeMultiplesAdders = AddersOf(std::make_index_sequence<kCoprimeTables>());

}  // namespace

ClassCounts MembersUpTo(std::uint32_t y) {
  // The multiples of each product first; then, prime by prime, an exponent below the cap keeps
  // the multiples of p^k that are not multiples of p^(k+1).
  ClassCounts counts;
  CountMultiples(y, counts.data(), std::make_index_sequence<kWheelClasses>());
  AlongEachPrime(counts.data());
  return counts;
}

CoprimeCounts CoprimeMembersUpTo(std::uint32_t y) {
  // For a set of tables, the multiples of each wheel product d in 1…y coprime to their primes:
  // Σ ± (those of ⌊y / q⌋ / d coprime to the last table's primes) over the products q of the
  // other tables' primes, + for an even number of them (1 among them), − for an odd; each read
  // off the last table's counts, as its primes' multiples repeat with its product. A multiple
  // z·q is of the class of z, q sharing no prime with the wheel. Then sorted into classes, as
  // MembersUpTo sorts them.
  CoprimeCounts counts;
  CountMultiples(y, counts[0].data(), std::make_index_sequence<kWheelClasses>());
  for (std::uint32_t tables = 1; tables < kCoprimeSets; ++tables) {
    const auto last = static_cast<std::uint32_t>(std::bit_width(tables)) - 1;
    const std::uint32_t others = tables & ~(1u << last);
    std::uint32_t* of = counts[tables].data();
    std::fill_n(of, kWheelClasses, 0);
    for (const SievedProduct& q : kSievedProducts) {
      if (q.product > y) break;
      if ((q.tables & ~others) != 0) continue;
      kCoprimeMultiplesAdders[last](static_cast<std::uint32_t>(y / q.product),
                                    q.adds ? 1 : ~std::uint32_t{0}, of);
    }
  }
  for (ClassCounts& ofTables : counts) AlongEachPrime(ofTables.data());
  return counts;
}

}  // namespace calc
