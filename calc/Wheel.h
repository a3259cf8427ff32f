// The wheel 2·3·5. A c with a prime factor p that does not divide x cannot divide x, so x
// need not try it; which wheel primes divide x depends only on x mod 30, and the numbers
// that share that set (a class) try the same c.
#pragma once

#include <array>
#include <cstdint>

namespace calc {

inline constexpr std::uint32_t kWheel = 30;
inline constexpr std::uint32_t kWheelPrimes[] = {2, 3, 5};
// A class is the set of wheel primes dividing x, bit i standing for kWheelPrimes[i].
inline constexpr std::uint32_t kWheelClasses = 8;

constexpr std::uint32_t WheelClassOf(std::uint32_t x) {
  std::uint32_t primes = 0;
  for (std::uint32_t i = 0; i < std::size(kWheelPrimes); ++i) {
    if (x % kWheelPrimes[i] == 0) primes |= 1u << i;
  }
  return primes;
}

// Whether x of the class tries c: every wheel prime dividing c divides x.
constexpr bool IsTried(std::uint32_t wheelClass, std::uint32_t c) {
  return (WheelClassOf(c) & ~wheelClass) == 0;
}

// A class's residues modulo 30, ascending. Each count divides 8, so whole periods fill the
// lanes of a register.
struct WheelResidues {
  std::uint32_t count;
  std::array<std::uint32_t, 8> residue;
};

inline constexpr std::array<WheelResidues, kWheelClasses> kClassResidues = [] {
  std::array<WheelResidues, kWheelClasses> classes{};
  for (std::uint32_t r = 0; r < kWheel; ++r) {
    WheelResidues& members = classes[WheelClassOf(r)];
    members.residue[members.count++] = r;
  }
  return classes;
}();

// The members of a class in first…last (first ≥ 1).
std::uint32_t MembersIn(std::uint32_t wheelClass, std::uint32_t first, std::uint32_t last);

// The c in 2…m that x of the class tries, odd and even ones apart.
std::uint32_t TriedOddUpTo(std::uint32_t wheelClass, std::uint32_t m);
std::uint32_t TriedEvenUpTo(std::uint32_t wheelClass, std::uint32_t m);

}  // namespace calc
