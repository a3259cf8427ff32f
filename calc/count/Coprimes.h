// The primes just past the wheel. In the long runs a dense group's members that none of them
// divides (its coprimes) skip every c that one of them divides, which cannot divide such a
// number: at 17 … 37, 22.5 % of the group's c, and 17.4 % of its trials, as 77.5 % of its
// members are coprimes. The group's other members keep its whole trial set. A split leaves a second
// part-filled tile in each run, so only groups with many members in a run are split.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <utility>

namespace calc {

inline constexpr std::uint32_t kSievedPrimes[] = {17, 19, 23, 29, 31, 37};
inline constexpr std::size_t kSievedPrimeCount = std::size(kSievedPrimes);

// Told three at a time, each three from a table of their product's residues: 7429 and 33263
// bits, small enough to stay in the first-level cache beside the rows.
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

// Bit r: whether r, and every number ≡ r modulo the table's product, is coprime to each of its
// primes.
template <std::size_t kTable>
inline constexpr auto kCoprimeBits = [] {
  constexpr std::uint32_t kProduct = ProductOfTable(kTable);
  std::array<std::uint64_t, (kProduct + 63) / 64> bits{};
  for (std::uint32_t r = 0; r < kProduct; ++r) {
    bool coprime = true;
    for (std::size_t i = 0; i < kPrimesPerTable; ++i) {
      coprime = coprime && r % kSievedPrimes[kTable * kPrimesPerTable + i] != 0;
    }
    if (coprime) bits[r / 64] |= std::uint64_t{1} << r % 64;
  }
  return bits;
}();

template <std::size_t kTable>
constexpr bool CoprimeInTable(std::uint32_t x) {
  const std::uint32_t r = x % ProductOfTable(kTable);
  return (kCoprimeBits<kTable>[r / 64] >> r % 64 & 1) != 0;
}

template <std::size_t... table>
constexpr bool CoprimeInTables(std::uint32_t x, std::index_sequence<table...>) {
  return (CoprimeInTable<table>(x) && ...);
}

}  // namespace coprimes_detail

constexpr bool IsCoprimeToSieved(std::uint32_t x) {
  return coprimes_detail::CoprimeInTables(x, std::make_index_sequence<kCoprimeTables>());
}

}  // namespace calc
