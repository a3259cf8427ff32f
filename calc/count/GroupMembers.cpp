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
  // Each group's share of a period from its classes' (residue 0 counts as kWheel), then each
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

std::uint32_t GroupMembers::Write(std::uint32_t group, std::uint32_t first, std::uint32_t last,
                                  std::uint32_t* out) const {
  const std::uint32_t* begin = residues_.data() + start_[group];
  const std::uint32_t* end = residues_.data() + start_[group + 1];
  std::uint32_t written = 0;
  const auto copy = [&](const std::uint32_t* from, const std::uint32_t* to, std::uint32_t period) {
    const auto count = static_cast<std::uint32_t>(to - from);
    for (std::uint32_t i = 0; i < count; ++i) out[written + i] = period + from[i];
    written += count;
  };
  // The period first lies in, and perhaps the next.
  const std::uint32_t base = first - first % kWheel;
  const std::uint32_t* from = std::lower_bound(begin, end, first - base);
  if (last - base < kWheel) {
    copy(from, std::upper_bound(from, end, last - base), base);
  } else {
    copy(from, end, base);
    copy(begin, std::upper_bound(begin, end, last - base - kWheel), base + kWheel);
  }
  return written;
}

}  // namespace calc
