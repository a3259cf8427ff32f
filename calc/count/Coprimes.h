// The primes just past the wheel, told three at a time, each three from a table. In the long
// runs a dense group's members are split by the tables whose primes none divides (a member's
// coprime tables): a member skips every c that shares a prime with one of its coprime tables,
// as no such c can divide it. Each split leaves more part-filled tiles in each run, so only
// groups with many members in a run are split.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <utility>

namespace calc {

inline constexpr std::uint32_t kSievedPrimes[] = {17, 19, 23, 29, 31, 37, 41, 43, 47};
inline constexpr std::size_t kSievedPrimeCount = std::size(kSievedPrimes);

// Told three at a time, each three from a table of their product's residues: 7429, 33263 and
// 82861 bytes, which stay in the second-level cache.
inline constexpr std::size_t kPrimesPerTable = 3;
inline constexpr std::size_t kCoprimeTables = kSievedPrimeCount / kPrimesPerTable;
static_assert(kSievedPrimeCount % kPrimesPerTable == 0);

namespace coprimes_detail {

constexpr std::uint64_t WideProductOfTable(std::size_t table) {
  std::uint64_t product = 1;
  for (std::size_t i = 0; i < kPrimesPerTable; ++i) {
    product *= kSievedPrimes[table * kPrimesPerTable + i];
  }
  return product;
}
static_assert(
    [] {
      for (std::size_t table = 0; table < kCoprimeTables; ++table) {
        if (WideProductOfTable(table) > 0xFFFFFFFFu) return false;
      }
      return true;
    }(),
    "each table's product fits 32 bits");

constexpr std::uint32_t ProductOfTable(std::size_t table) {
  return static_cast<std::uint32_t>(WideProductOfTable(table));
}

// [r]: the table's bit, 1 << kTable, where r, and every number ≡ r modulo the table's product,
// is coprime to each of its primes; else 0. A byte each rather than a bit: a split reads one for
// every member of a group, and a byte needs no shift to find.
template <std::size_t kTable>
inline constexpr auto kCoprimeBytes = [] {
  constexpr std::uint32_t kProduct = ProductOfTable(kTable);
  std::array<std::uint8_t, kProduct> bytes{};
  for (std::uint32_t r = 0; r < kProduct; ++r) {
    bool coprime = true;
    for (std::size_t i = 0; i < kPrimesPerTable; ++i) {
      coprime = coprime && r % kSievedPrimes[kTable * kPrimesPerTable + i] != 0;
    }
    bytes[r] = coprime ? static_cast<std::uint8_t>(1u << kTable) : 0;
  }
  return bytes;
}();

template <std::size_t kTable>
constexpr std::uint32_t CoprimeBitOf(std::uint32_t x) {
  return kCoprimeBytes<kTable>[x % ProductOfTable(kTable)];
}

}  // namespace coprimes_detail

// A set of tables, bit t for table t: a part of a split group holds the members whose coprime
// tables are that set.
inline constexpr std::uint32_t kCoprimeSets = 1u << kCoprimeTables;
inline constexpr std::uint32_t kEveryTable = kCoprimeSets - 1;

namespace coprimes_detail {

template <std::size_t... table>
constexpr std::uint32_t CoprimeTablesOf(std::uint32_t x, std::index_sequence<table...>) {
  return (CoprimeBitOf<table>(x) | ...);
}

}  // namespace coprimes_detail

// The tables none of whose primes divides x.
constexpr std::uint32_t CoprimeTablesOf(std::uint32_t x) {
  return coprimes_detail::CoprimeTablesOf(x, std::make_index_sequence<kCoprimeTables>());
}

// The tables of which some prime divides c: a member whose coprime tables meet these skips c.
constexpr std::uint32_t TablesDividing(std::uint32_t c) {
  return kEveryTable & ~CoprimeTablesOf(c);
}

// The share of all numbers coprime to table t; of all numbers whose coprime tables are just
// `tables`; and of the c that share no prime with any of them.
constexpr double CoprimeShareOf(std::size_t t) {
  double coprime = 1;
  for (std::size_t i = 0; i < kPrimesPerTable; ++i) {
    coprime *= 1 - 1.0 / kSievedPrimes[t * kPrimesPerTable + i];
  }
  return coprime;
}
constexpr double ShareOfTables(std::uint32_t tables) {
  double share = 1;
  for (std::size_t t = 0; t < kCoprimeTables; ++t) {
    share *= (tables >> t & 1) != 0 ? CoprimeShareOf(t) : 1 - CoprimeShareOf(t);
  }
  return share;
}
constexpr double TriedOfTables(std::uint32_t tables) {
  double tried = 1;
  for (std::size_t t = 0; t < kCoprimeTables; ++t) {
    if ((tables >> t & 1) != 0) tried *= CoprimeShareOf(t);
  }
  return tried;
}

}  // namespace calc
