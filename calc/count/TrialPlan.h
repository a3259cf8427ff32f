// Which c a number tries, and how: the one rule that the sums and the work model both follow.
// Below the root kWheelFromRoot (RunShape.h), a run of numbers sharing a root is too short to fill
// the lane groups, so there every x tries every c, in lanes of consecutive numbers; from there on,
// x tries the c of its wheel group's trial set (Wheel.h).
#pragma once

#include <bit>
#include <cstdint>

#include "calc/count/Wheel.h"

namespace calc {

// Whether numbers of this root are counted in runs of consecutive numbers, trying every c.
constexpr bool TriesEveryC(std::uint32_t root) { return root < kWheelFromRoot; }

// Whether a number of the class and root tries c ≤ root.
constexpr bool Tries(std::uint32_t wheelClass, std::uint32_t root, std::uint32_t c) {
  return TriesEveryC(root) || IsTried(TrialSetOf(GroupOf(wheelClass, root)), c);
}

// c = 1 divides every number and is never tried: each sum starts at 1 in its place. The c a
// class allows, counted from 1, are its trials and this one.
inline constexpr std::uint32_t kUntriedC = 1;

// The most factors 2 a group's numbers share: 2^kMaxShift divides each x of the class 2^3.
inline constexpr std::uint32_t kMaxShift = kWheelExponents[0];

// How a trial is made. Odd c need no rotate. In a wheel group whose numbers x all have 2^s
// dividing them, c = 2^j·d with d odd and j ≤ s is tried as d on x >> j, again with no rotate:
// c divides x + c² just when d divides x/2^j + c²/2^j, with the same quotient. Every other even
// c is rotated, and so is every even c in a run of consecutive numbers, whose odd members meet
// them too.
enum class TrialKind { kOdd, kShifted, kRotated };

constexpr TrialKind KindOf(std::uint32_t trialSet, std::uint32_t c, bool consecutive) {
  const auto twos = static_cast<std::uint32_t>(std::countr_zero(c));
  if (twos == 0) return TrialKind::kOdd;
  return !consecutive && twos <= TwosOf(trialSet) ? TrialKind::kShifted : TrialKind::kRotated;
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

// The c in 2…root that a number of the class with that root tries.
TrialsByKind TrialsUpTo(std::uint32_t wheelClass, std::uint32_t root);

// Their total, with less work; and [k] that of class k, for every class at once.
std::uint32_t TrialsMadeUpTo(std::uint32_t wheelClass, std::uint32_t root);
ClassCounts TrialsMadeUpTo(std::uint32_t root);

// Raises TrialsMadeUpTo(root − 1) to TrialsMadeUpTo(root) by the one c = root, where the classes'
// groups are those of root − 1.
void AddTrialsOfRoot(ClassCounts& made, std::uint32_t root);

// [k]: of those, the c a coprime of class k skips (Coprimes.h): the c a sieved prime divides,
// where k's group splits; 0 for every other class. And the same raise by c = root.
ClassCounts SkippedByCoprimesUpTo(std::uint32_t root);
void AddSkipsOfRoot(ClassCounts& skipped, std::uint32_t root);

}  // namespace calc
