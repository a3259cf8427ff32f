#include "calc/count/Wheel.h"

#include <algorithm>
#include <bit>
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
  // Σ ± MembersUpTo(y / q) over the products q of a set's sieved primes: + for an even number
  // of them (1 among them), − for an odd. A multiple z·q is of the class of z, q sharing no
  // prime with the wheel. Each product's multiples are counted once for every set of tables
  // that holds its primes; they are summed first and sorted into classes once for all the
  // products, as MembersUpTo sorts them.
  CoprimeCounts counts{};
  ClassCounts multiples;
  for (const SievedProduct& q : kSievedProducts) {
    if (q.product > y) break;
    CountMultiples(static_cast<std::uint32_t>(y / q.product), multiples.data(),
                   std::make_index_sequence<kWheelClasses>());
    for (std::uint32_t tables = 0; tables < kCoprimeSets; ++tables) {
      if ((tables & q.tables) != q.tables) continue;
      std::uint32_t* to = counts[tables].data();
      for (std::uint32_t k = 0; k < kWheelClasses; ++k) {
        to[k] = q.adds ? to[k] + multiples[k] : to[k] - multiples[k];
      }
    }
  }
  for (ClassCounts& ofTables : counts) AlongEachPrime(ofTables.data());
  return counts;
}

}  // namespace calc
