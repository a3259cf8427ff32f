// The wheel 2·3·5·7. A c with a prime factor p that does not divide x cannot divide x, so x
// need not try it; which wheel primes divide x depends only on x mod 210, and the numbers
// that share that set (a class) try the same c.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace calc {

inline constexpr std::uint32_t kWheelPrimes[] = {2, 3, 5, 7};
inline constexpr std::uint32_t kWheel = [] {
  std::uint32_t product = 1;
  for (std::uint32_t p : kWheelPrimes) product *= p;
  return product;
}();
// A class is the set of wheel primes dividing x, bit i standing for kWheelPrimes[i].
inline constexpr std::uint32_t kWheelClasses = 1u << std::size(kWheelPrimes);

constexpr std::uint32_t WheelClassOf(std::uint32_t x) {
  std::uint32_t primes = 0;
  for (std::uint32_t i = 0; i < std::size(kWheelPrimes); ++i) {
    if (x % kWheelPrimes[i] == 0) primes |= 1u << i;
  }
  return primes;
}

// x divisible by every wheel prime tries every c.
inline constexpr std::uint32_t kTriesEveryC = kWheelClasses - 1;

// Whether x of the class tries c: every wheel prime dividing c divides x.
constexpr bool IsTried(std::uint32_t wheelClass, std::uint32_t c) {
  return (WheelClassOf(c) & ~wheelClass) == 0;
}

// The members of a class in first…last (first ≥ 1).
std::uint32_t MembersIn(std::uint32_t wheelClass, std::uint32_t first, std::uint32_t last);

// The c in 2…m that x of the class tries, odd and even ones apart, and those of the even ones
// that are twice an odd number.
std::uint32_t TriedOddUpTo(std::uint32_t wheelClass, std::uint32_t m);
std::uint32_t TriedEvenUpTo(std::uint32_t wheelClass, std::uint32_t m);
std::uint32_t TriedTwiceOddUpTo(std::uint32_t wheelClass, std::uint32_t m);

// What one register's lanes hold: some residues of one class, ascending, as many as divide
// 8 and so also the widest register's 16, so that whole periods fill a register and the
// next register's numbers are the last one's plus a constant.
struct WheelGroup {
  std::uint32_t wheelClass;
  std::uint32_t count;
  std::array<std::uint32_t, 8> residue;
};

// The members of a group in first…last (first ≥ 1).
std::uint32_t MembersIn(const WheelGroup& group, std::uint32_t first, std::uint32_t last);

namespace wheel_detail {

// Calls take(wheelClass, residues, count) for each group: a class's residues in turns of
// eight, the rest in powers of two.
template <typename Take>
constexpr void ForEachGroup(Take take) {
  for (std::uint32_t wheelClass = 0; wheelClass < kWheelClasses; ++wheelClass) {
    std::array<std::uint32_t, kWheel> residues{};
    std::uint32_t count = 0;
    for (std::uint32_t r = 0; r < kWheel; ++r) {
      if (WheelClassOf(r) == wheelClass) residues[count++] = r;
    }
    for (std::uint32_t at = 0; at < count;) {
      std::uint32_t size = 8;
      while (size > count - at) size /= 2;
      take(wheelClass, &residues[at], size);
      at += size;
    }
  }
}

constexpr std::size_t GroupCount() {
  std::size_t groups = 0;
  ForEachGroup([&](std::uint32_t, const std::uint32_t*, std::uint32_t) { ++groups; });
  return groups;
}

}  // namespace wheel_detail

inline constexpr auto kWheelGroups = [] {
  std::array<WheelGroup, wheel_detail::GroupCount()> groups{};
  std::size_t next = 0;
  wheel_detail::ForEachGroup(
      [&](std::uint32_t wheelClass, const std::uint32_t* residues, std::uint32_t count) {
        WheelGroup& group = groups[next++];
        group.wheelClass = wheelClass;
        group.count = count;
        for (std::uint32_t i = 0; i < count; ++i) group.residue[i] = residues[i];
      });
  return groups;
}();
static_assert([] {
  for (const WheelGroup& group : kWheelGroups) {
    if (8 % group.count != 0) return false;
  }
  return true;
}());

}  // namespace calc
