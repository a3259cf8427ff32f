#include "calc/count/Wheel.h"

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
  const std::uint32_t* belowCap = kBelowCap[i].data();
  for (std::uint32_t k = 0; k < kWheelClasses - place; ++k) {
    counts[k] -= counts[k + place] & belowCap[k];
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

// [v]: the numbers in 1…v that no prime of the table divides, for v below its product; made
// once a process with the tables below (MakeCoprimeTables).
template <std::size_t kTable>
const std::uint32_t* PeriodCounts() {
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

// The ones of a word: std::popcount is a library call in a generic x86-64 build.
constexpr std::uint32_t OnesIn(std::uint64_t bits) {
  bits -= bits >> 1 & 0x5555555555555555u;
  bits = (bits & 0x3333333333333333u) + (bits >> 2 & 0x3333333333333333u);
  bits = (bits + (bits >> 4)) & 0x0F0F0F0F0F0F0F0Fu;
  return static_cast<std::uint32_t>(bits * 0x0101010101010101u >> 56);
}

// Below this the numbers coprime to a set of two tables or more are read off a table of their
// own, a bit each with a running count a word; above it they are counted from those of one
// table fewer. The quotients of the large wheel divisors fall below it.
constexpr std::uint32_t kRankedBelow = 1u << 20;

// Whether a set holds two tables or more, without std::popcount (above): unoptimized and
// sanitized builds ask it for every class of every root.
constexpr bool OfTablesMoreThanOne(std::uint32_t set) { return (set & (set - 1)) != 0; }

// Read through bare pointers, as unoptimized builds run the work model for every root.
struct RankedCoprimes {
  // [set][w], bit i: whether 64w + i is coprime to every table of the set; and those below 64w.
  std::array<std::vector<std::uint64_t>, kCoprimeSets> bitsOf;
  std::array<std::vector<std::uint32_t>, kCoprimeSets> beforeOf;
  const std::uint64_t* bits[kCoprimeSets]{};
  const std::uint32_t* before[kCoprimeSets]{};
  const std::uint32_t* periodCounts[kCoprimeTables]{};
};

template <std::size_t... table>
void PeriodCountsOf(const std::uint32_t** counts, std::index_sequence<table...>) {
  ((counts[table] = PeriodCounts<table>()), ...);
}

// Made once a process (MakeCoprimeTables).
const RankedCoprimes& Ranked() {
  static const RankedCoprimes ranked = [] {
    RankedCoprimes made;
    constexpr std::uint32_t kWords = kRankedBelow / 64;
    for (std::uint32_t tables = 0; tables < kCoprimeSets; ++tables) {
      if (!OfTablesMoreThanOne(tables)) continue;
      made.bitsOf[tables].assign(kWords, 0);
      made.beforeOf[tables].assign(kWords, 0);
    }
    for (std::uint32_t v = 1; v < kRankedBelow; ++v) {
      const std::uint32_t coprime = CoprimeTablesOf(v);
      for (std::uint32_t tables = 0; tables < kCoprimeSets; ++tables) {
        if (!OfTablesMoreThanOne(tables) || (coprime & tables) != tables) continue;
        made.bitsOf[tables][v / 64] |= std::uint64_t{1} << v % 64;
      }
    }
    for (std::uint32_t tables = 0; tables < kCoprimeSets; ++tables) {
      if (!OfTablesMoreThanOne(tables)) continue;
      for (std::uint32_t w = 1; w < kWords; ++w) {
        made.beforeOf[tables][w] =
            made.beforeOf[tables][w - 1] + OnesIn(made.bitsOf[tables][w - 1]);
      }
      made.bits[tables] = made.bitsOf[tables].data();
      made.before[tables] = made.beforeOf[tables].data();
    }
    PeriodCountsOf(made.periodCounts, std::make_index_sequence<kCoprimeTables>());
    return made;
  }();
  return ranked;
}

// The numbers in 1…v coprime to one table, which repeat with its product.
template <std::size_t kTable>
std::uint32_t PeriodCoprimesUpTo(std::uint32_t v, const RankedCoprimes& ranked) {
  constexpr std::uint32_t kProduct = coprimes_detail::ProductOfTable(kTable);
  const std::uint32_t* upTo = ranked.periodCounts[kTable];
  return v / kProduct * upTo[kProduct - 1] + upTo[v % kProduct];
}

// of[set]: the numbers in 1…v coprime to every table of the set, for each set of the first
// kTables tables. Read off their tables where v is small; else, for the sets with the last of
// them, counted by inclusion and exclusion over the divisors q of its product: Σ ± (those of
// ⌊v / q⌋ coprime to the other tables of the set), + for an even number of primes in q, − for an
// odd, modulo 2^32. The quotients serve every set at once, q = 1 also those without it.
template <std::size_t kTables>
void CoprimesOfSetsUpTo(std::uint32_t v, const RankedCoprimes& ranked, std::uint32_t* of);

// [t][s]: the product of the primes of table t in s, bit i for its i-th; and whether they are
// even in number, + 1 or − 1 modulo 2^32.
constexpr auto kTableDivisors = [] {
  std::array<std::array<std::uint32_t, 1u << kPrimesPerTable>, kCoprimeTables> divisors{};
  for (std::size_t t = 0; t < kCoprimeTables; ++t) {
    for (std::uint32_t s = 0; s < divisors[t].size(); ++s) {
      divisors[t][s] = 1;
      for (std::size_t i = 0; i < kPrimesPerTable; ++i) {
        if ((s >> i & 1) != 0) divisors[t][s] *= kSievedPrimes[t * kPrimesPerTable + i];
      }
    }
  }
  return divisors;
}();
constexpr auto kDivisorSigns = [] {
  std::array<std::uint32_t, 1u << kPrimesPerTable> signs{};
  for (std::uint32_t s = 0; s < signs.size(); ++s) {
    signs[s] = std::popcount(s) % 2 == 0 ? 1u : ~std::uint32_t{0};
  }
  return signs;
}();

template <std::size_t kTables>
void PeelLastTable(std::uint32_t v, const RankedCoprimes& ranked, std::uint32_t* of) {
  constexpr std::size_t kLast = kTables - 1;
  constexpr std::uint32_t kWithout = 1u << kLast;
  const std::uint32_t* divisors = kTableDivisors[kLast].data();
  const std::uint32_t* signs = kDivisorSigns.data();
  CoprimesOfSetsUpTo<kLast>(v, ranked, of);
  for (std::uint32_t set = 0; set < kWithout; ++set) of[kWithout + set] = of[set];
#pragma GCC unroll 8  // each divisor then a constant
  for (std::uint32_t s = 1; s < (1u << kPrimesPerTable); ++s) {
    std::uint32_t lower[kWithout];
    CoprimesOfSetsUpTo<kLast>(v / divisors[s], ranked, lower);
    for (std::uint32_t set = 0; set < kWithout; ++set) of[kWithout + set] += signs[s] * lower[set];
  }
}

template <std::size_t... table>
void PeriodCoprimesUpTo(std::uint32_t v, const RankedCoprimes& ranked, std::uint32_t* of,
                        std::index_sequence<table...>) {
  ((of[1u << table] = PeriodCoprimesUpTo<table>(v, ranked)), ...);
}

template <std::size_t kTables>
void CoprimesOfSetsUpTo(std::uint32_t v, const RankedCoprimes& ranked, std::uint32_t* of) {
  if constexpr (kTables == 0) {
    of[0] = v;
  } else if constexpr (kTables == 1) {
    of[0] = v;
    of[1] = PeriodCoprimesUpTo<0>(v, ranked);
  } else {
    if (v >= kRankedBelow) {
      PeelLastTable<kTables>(v, ranked, of);
      return;
    }
    const std::uint32_t word = v / 64;
    const std::uint64_t upToV = ~std::uint64_t{0} >> (63 - v % 64);
    of[0] = v;
    for (std::uint32_t set = 0; set < (1u << kTables); ++set) {
      if (!OfTablesMoreThanOne(set)) continue;
      of[set] = ranked.before[set][word] + OnesIn(ranked.bits[set][word] & upToV);
    }
    PeriodCoprimesUpTo(v, ranked, of, std::make_index_sequence<kTables>());
  }
}

}  // namespace

ClassCounts MembersUpTo(std::uint32_t y) {
  // The multiples of each product first; then, prime by prime, an exponent below the cap keeps
  // the multiples of p^k that are not multiples of p^(k+1).
  ClassCounts counts;
  CountMultiples(y, counts.data(), std::make_index_sequence<kWheelClasses>());
  AlongEachPrime(counts.data());
  return counts;
}

void MakeCoprimeTables() { Ranked(); }

CoprimeCounts CoprimeMembersUpTo(std::uint32_t y) {
  // For a set of tables, the multiples of each wheel divisor d in 1…y coprime to their primes:
  // those of ⌊y / d⌋, as a multiple z·d is coprime to them where z is. Then sorted into
  // classes, as MembersUpTo sorts them.
  const RankedCoprimes& ranked = Ranked();
  CoprimeCounts counts;
  std::uint32_t* to[kCoprimeSets];
  for (std::uint32_t tables = 0; tables < kCoprimeSets; ++tables) {
    to[tables] = counts[tables].data();
  }
  const std::uint32_t* all = to[0];
  CountMultiples(y, to[0], std::make_index_sequence<kWheelClasses>());
  for (std::uint32_t k = 0; k < kWheelClasses; ++k) {
    std::uint32_t of[kCoprimeSets];
    CoprimesOfSetsUpTo<kCoprimeTables>(all[k], ranked, of);
    for (std::uint32_t tables = 1; tables < kCoprimeSets; ++tables) to[tables][k] = of[tables];
  }
  for (ClassCounts& ofTables : counts) AlongEachPrime(ofTables.data());
  return counts;
}

}  // namespace calc
