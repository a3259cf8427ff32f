// Which c a number tries, and how: the one rule that the sums and the work model both follow.
// Below the root kWheelFromRoot, a run of numbers sharing a root is too short to fill the lane
// groups, so there every x tries every c, in lanes of consecutive numbers; from there on, x
// tries the c of its wheel class (Wheel.h).
#pragma once

#include <cstdint>

#include "calc/count/Wheel.h"

namespace calc {

inline constexpr std::uint32_t kWheelFromRoot = 200;

// Whether numbers of this root are counted in runs of consecutive numbers, trying every c.
constexpr bool TriesEveryC(std::uint32_t root) { return root < kWheelFromRoot; }

// Whether a number of the class and root tries c ≤ root.
constexpr bool Tries(std::uint32_t wheelClass, std::uint32_t root, std::uint32_t c) {
  return TriesEveryC(root) || IsTried(wheelClass, c);
}

// How a trial is made. Odd c need no rotate. In a wheel run of even numbers, c = 2d with d odd
// is tried as d on x/2, again with no rotate: c divides x + c² just when d divides
// x/2 + c²/2, with the same quotient. Every other even c is rotated, and so is every even c in
// a run of consecutive numbers, whose odd members meet them too.
enum class TrialKind { kOdd, kHalved, kRotated };

constexpr TrialKind KindOf(std::uint32_t c, bool consecutive) {
  if (c % 2 == 1) return TrialKind::kOdd;
  return !consecutive && c % 4 == 2 ? TrialKind::kHalved : TrialKind::kRotated;
}

// A number of c, by the kind of their trials.
struct TrialsByKind {
  std::uint32_t odd;
  std::uint32_t halved;
  std::uint32_t rotated;

  std::uint64_t Total() const { return std::uint64_t{odd} + halved + rotated; }
};

// The c in 2…root that a number of the class with that root tries.
TrialsByKind TrialsUpTo(std::uint32_t wheelClass, std::uint32_t root);

}  // namespace calc
