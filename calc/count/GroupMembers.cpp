#include "calc/count/GroupMembers.h"

#include <algorithm>

namespace calc {
namespace {

// A residue's class follows from r mod 2520, which fixes the exponents of 2, 3, 5 and 7, and
// from whether 11 and 13 divide r.
constexpr std::uint32_t kLowPeriod = 2520;
constexpr std::size_t kEleven = 4;
constexpr std::size_t kThirteen = 5;
static_assert(kWheelPrimes[kEleven] == 11 && kWheelPrimes[kThirteen] == 13 &&
              kWheelPrimeCount == 6 && kWheel % kLowPeriod == 0);

}  // namespace

GroupMembers::GroupMembers(bool longRuns) : residues_(kWheel) {
  std::array<std::uint8_t, kLowPeriod> lowClass{};
  for (std::uint32_t r = 0; r < kLowPeriod; ++r) {
    lowClass[r] =
        static_cast<std::uint8_t>(WheelClassOf(r == 0 ? kLowPeriod : r) % kClassRadix[kEleven]);
  }
  // Each group's share of a period from its classes' counts (residue 0 counts as kWheel), then each
  // residue in turn to its group's next place.
  const ClassCounts members = MembersUpTo(kWheel);
  for (std::uint32_t k = 0; k < kWheelClasses; ++k) {
    start_[kWheelGroups.groupOf[longRuns][k] + 1u] += members[k];
  }
  for (std::uint32_t g = 0; g < kWheelGroupCount; ++g) start_[g + 1] += start_[g];
  std::array<std::uint32_t, kWheelGroupCount> next;
  std::copy_n(start_.begin(), kWheelGroupCount, next.begin());
  for (std::uint32_t r = 0, low = 0, by11 = 0, by13 = 0; r < kWheel; ++r) {
    const std::uint32_t wheelClass = lowClass[low] + (by11 == 0 ? kClassRadix[kEleven] : 0) +
                                     (by13 == 0 ? kClassRadix[kThirteen] : 0);
    residues_[next[kWheelGroups.groupOf[longRuns][wheelClass]]++] = r;
    low = low + 1 == kLowPeriod ? 0 : low + 1;
    by11 = by11 + 1 == 11 ? 0 : by11 + 1;
    by13 = by13 + 1 == 13 ? 0 : by13 + 1;
  }
}

const GroupMembers& GroupMembers::ForRoot(std::uint32_t root) {
  if (root >= kLongRunsFromRoot) {
    static const GroupMembers longRuns(true);
    return longRuns;
  }
  static const GroupMembers shortRuns(false);
  return shortRuns;
}

GroupMembers::Place GroupMembers::Find(std::uint32_t group, std::uint32_t x) const {
  const auto begin = residues_.begin() + start_[group];
  const auto end = residues_.begin() + start_[group + 1];
  const std::uint32_t base = x - x % kWheel;
  const auto index = static_cast<std::uint32_t>(std::lower_bound(begin, end, x - base) - begin);
  return Place{index, base};
}

std::uint32_t GroupMembers::WriteUpTo(std::uint32_t group, std::uint32_t last, Place& place,
                                      std::uint32_t* out) const {
  const std::uint32_t* residues = residues_.data() + start_[group];
  const std::uint32_t size = start_[group + 1] - start_[group];
  std::uint32_t written = 0;
  // The other grouping's groups have no residues here.
  if (size == 0) return 0;
  // A copy of the place, which the stores to out could otherwise alias.
  Place at = place;
  for (;;) {
    if (at.index == size) at = Place{0, at.base + kWheel};
    const std::uint32_t x = at.base + residues[at.index];
    if (x > last) break;
    out[written++] = x;
    ++at.index;
  }
  place = at;
  return written;
}

}  // namespace calc
