// How a trial is made, and the count of a number's trials by kind: what the rows of a count's
// plan (CountPlan.h) hand the kernels, and what the work model multiplies the members by.
#pragma once

#include <bit>
#include <cstdint>

namespace calc {

// c = 1 divides every number and is never tried: each sum starts at 1 in its place. The c a
// trial set allows, counted from 1, are its trials and this one.
inline constexpr std::uint32_t kUntriedC = 1;

// The most factors 2 a group's numbers share: 2^kMaxShift divides each x of the class 2^3
// (Wheel.h holds it to the wheel's exponent of 2).
inline constexpr std::uint32_t kMaxShift = 3;

// How a trial is made. Odd c need no rotate. In a wheel group whose numbers x all have 2^s
// dividing them, c = 2^j·d with d odd and j ≤ s is tried as d on x >> j, again with no rotate:
// c divides x + c² just when d divides x/2^j + c²/2^j, with the same quotient. Every other even
// c is rotated, and so is every even c in a run of consecutive numbers, whose odd members meet
// them too.
enum class TrialKind { kOdd, kShifted, kRotated };

// The kind of c's trial for a group whose numbers share 2^twos.
constexpr TrialKind KindOf(std::uint32_t twos, std::uint32_t c) {
  const auto ofC = static_cast<std::uint32_t>(std::countr_zero(c));
  if (ofC == 0) return TrialKind::kOdd;
  return ofC <= twos ? TrialKind::kShifted : TrialKind::kRotated;
}

// A number of c, by the kind of their trials.
struct TrialsByKind {
  std::uint32_t odd;
  std::uint32_t shifted[kMaxShift];  // [j − 1]: c = 2^j·d, d odd
  std::uint32_t rotated;

  std::uint64_t Total() const {
    std::uint64_t total = std::uint64_t{odd} + rotated;
    for (std::uint32_t s : shifted) total += s;
    return total;
  }
};

}  // namespace calc
