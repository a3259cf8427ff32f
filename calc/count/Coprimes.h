// The primes just past the wheel. In the long runs a dense group's members that none of them
// divides (its coprimes) skip every c that one of them divides, which cannot divide such a
// number: at 17, 19, 23 and 29, 17.6 % of the group's c, and 14.5 % of its trials, as 82 % of
// its members are coprimes. The group's other members keep its whole trial set. A split leaves a
// second part-filled tile in each run, so only groups with many members in a run are split.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <utility>

#include "calc/count/RunShape.h"

namespace calc {

inline constexpr std::uint32_t kSievedPrimes[] = {17, 19, 23, 29};
inline constexpr std::size_t kSievedPrimeCount = std::size(kSievedPrimes);

// The first three are told from a table of their product's residues, small enough to stay in
// the first-level cache beside the rows; the others each by a modulo of its own.
inline constexpr std::size_t kTabledPrimes = 3;
inline constexpr std::uint32_t kTabledProduct = [] {
  std::uint32_t product = 1;
  for (std::size_t i = 0; i < kTabledPrimes; ++i) product *= kSievedPrimes[i];
  return product;
}();

// Groups split in the groupings of runs at least this long, where they expect at least this
// many members in a run: below that a group's coprimes and the rest would each fill only a
// tile or two (the tiles of a few registers cost up to three times as much a lane).
inline constexpr std::uint32_t kSplitFromRunLength = kLongerRunLength;
inline constexpr double kLeastSplitMembers = 512;

constexpr bool GroupingSplits(Grouping grouping) {
  return RunLengthOf(grouping) >= kSplitFromRunLength;
}

namespace coprimes_detail {

// Bit r: whether r, and every number ≡ r modulo kTabledProduct, is coprime to each tabled prime.
inline constexpr auto kCoprimeBits = [] {
  std::array<std::uint64_t, (kTabledProduct + 63) / 64> bits{};
  for (std::uint32_t r = 0; r < kTabledProduct; ++r) {
    bool coprime = true;
    for (std::size_t i = 0; i < kTabledPrimes; ++i) coprime = coprime && r % kSievedPrimes[i] != 0;
    if (coprime) bits[r / 64] |= std::uint64_t{1} << r % 64;
  }
  return bits;
}();

template <std::size_t... i>
constexpr bool CoprimeToTheRest(std::uint32_t x, std::index_sequence<i...>) {
  return ((x % kSievedPrimes[kTabledPrimes + i] != 0) && ...);
}

}  // namespace coprimes_detail

constexpr bool IsCoprimeToSieved(std::uint32_t x) {
  const std::uint32_t r = x % kTabledProduct;
  return (coprimes_detail::kCoprimeBits[r / 64] >> r % 64 & 1) != 0 &&
         coprimes_detail::CoprimeToTheRest(
             x, std::make_index_sequence<kSievedPrimeCount - kTabledPrimes>());
}

// Moves the coprimes among x[0…count − 1] to the front and the rest after them, each part in
// the order it had, and gives the coprimes' number; `rest` holds count numbers meanwhile.
inline std::uint32_t CoprimesFirst(std::uint32_t* x, std::uint32_t count, std::uint32_t* rest) {
  std::uint32_t coprimes = 0;
  std::uint32_t others = 0;
  for (std::uint32_t i = 0; i < count; ++i) {
    // Written to both places, kept by one: no branch to mispredict on every other number.
    const std::uint32_t v = x[i];
    const bool coprime = IsCoprimeToSieved(v);
    x[coprimes] = v;
    rest[others] = v;
    coprimes += coprime;
    others += !coprime;
  }
  for (std::uint32_t i = 0; i < others; ++i) x[coprimes + i] = rest[i];
  return coprimes;
}

}  // namespace calc
