#include "calc/count/Wheel.h"

#include <bit>

namespace calc {
namespace {

constexpr std::uint32_t kTwoBit = 1;  // the class bit of the prime 2
constexpr std::uint32_t kAllPrimes = kTriesEveryC;

// classMembers[wheelClass][r]: the class's residues in 0…r.
constexpr auto kClassMembers = [] {
  std::array<std::array<std::uint16_t, kWheel>, kWheelClasses> members{};
  for (std::uint32_t wheelClass = 0; wheelClass < kWheelClasses; ++wheelClass) {
    std::uint16_t count = 0;
    for (std::uint32_t r = 0; r < kWheel; ++r) {
      if (WheelClassOf(r) == wheelClass) ++count;
      members[wheelClass][r] = count;
    }
  }
  return members;
}();

// The members of a class in 0…y.
std::uint32_t MembersUpTo(std::uint32_t wheelClass, std::uint32_t y) {
  return y / kWheel * kClassMembers[wheelClass][kWheel - 1] + kClassMembers[wheelClass][y % kWheel];
}

std::uint32_t MembersUpTo(const WheelGroup& group, std::uint32_t y) {
  std::uint32_t count = y / kWheel * group.count;
  for (std::uint32_t i = 0; i < group.count && group.residue[i] <= y % kWheel; ++i) ++count;
  return count;
}

// The c in 1…m with none of the wheel primes in `excluded` as a factor, by inclusion and
// exclusion over the products of those primes.
std::uint32_t FreeOf(std::uint32_t excluded, std::uint32_t m) {
  std::int64_t count = 0;
  for (std::uint32_t subset = excluded;; subset = (subset - 1) & excluded) {
    std::uint32_t product = 1;
    for (std::uint32_t i = 0; i < std::size(kWheelPrimes); ++i) {
      if (subset & (1u << i)) product *= kWheelPrimes[i];
    }
    const std::int64_t multiples = m / product;
    count += std::popcount(subset) % 2 == 0 ? multiples : -multiples;
    if (subset == 0) break;
  }
  return static_cast<std::uint32_t>(count);
}

}  // namespace

std::uint32_t MembersIn(std::uint32_t wheelClass, std::uint32_t first, std::uint32_t last) {
  if (first > last) return 0;
  return MembersUpTo(wheelClass, last) - MembersUpTo(wheelClass, first - 1);
}

std::uint32_t MembersIn(const WheelGroup& group, std::uint32_t first, std::uint32_t last) {
  if (first > last) return 0;
  return MembersUpTo(group, last) - MembersUpTo(group, first - 1);
}

std::uint32_t TriedOddUpTo(std::uint32_t wheelClass, std::uint32_t m) {
  if (m < 2) return 0;
  return FreeOf((kAllPrimes & ~wheelClass) | kTwoBit, m) - 1;  // less c = 1
}

std::uint32_t TriedEvenUpTo(std::uint32_t wheelClass, std::uint32_t m) {
  if ((wheelClass & kTwoBit) == 0) return 0;
  const std::uint32_t oddExcluded = kAllPrimes & ~wheelClass;
  return FreeOf(oddExcluded, m) - FreeOf(oddExcluded | kTwoBit, m);
}

std::uint32_t TriedTwiceOddUpTo(std::uint32_t wheelClass, std::uint32_t m) {
  if ((wheelClass & kTwoBit) == 0) return 0;
  return FreeOf((kAllPrimes & ~wheelClass) | kTwoBit, m / 2);  // c = 2d for the odd d ≤ m / 2
}

}  // namespace calc
