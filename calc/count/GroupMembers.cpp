#include "calc/count/GroupMembers.h"

#include <algorithm>
#include <memory>
#include <mutex>

namespace calc {
namespace {

// [i][r]: the capped exponent of kWheelPrimes[i] in r modulo p^e, the wheel's power of it,
// which fixes that exponent of every residue ≡ r; r = 0 has the whole power.
struct ExponentsByResidue {
  std::array<std::vector<std::uint32_t>, kWheelPrimeCount> digit;

  ExponentsByResidue() {
    for (std::size_t i = 0; i < kWheelPrimeCount; ++i) {
      std::uint32_t power = 1;
      for (std::uint32_t e = 0; e < kWheelExponents[i]; ++e) power *= kWheelPrimes[i];
      digit[i].resize(power);
      for (std::uint32_t r = 0; r < power; ++r) {
        digit[i][r] = ExponentOf(WheelClassOf(r == 0 ? power : r), i) * kClassRadix[i];
      }
    }
  }
};

}  // namespace

GroupMembers::GroupMembers(Grouping grouping)
    : residues_(kWheelPeriod), groups_(GroupsOf(grouping)) {
  // Each group's share of a period from its classes' counts (residue 0 counts as kWheelPeriod),
  // then each residue in turn to its group's next place.
  const ClassCounts members = MembersUpTo(kWheelPeriod);
  for (std::uint32_t k = 0; k < kWheelClasses; ++k) start_[GroupIn(grouping, k) + 1u] += members[k];
  for (std::uint32_t g = 0; g < kWheelGroupCount; ++g) start_[g + 1] += start_[g];
  std::uint32_t placed = 0;
  for (std::uint32_t g = groups_.first; g < groups_.end; ++g) {
    classStart_[g] = placed;
    for (std::uint32_t k = 0; k < kWheelClasses; ++k) {
      if (GroupIn(grouping, k) == g) classes_[placed++] = k;
    }
  }
  classStart_[groups_.end] = placed;
  std::array<std::uint32_t, kWheelGroupCount> next;
  std::copy_n(start_.begin(), kWheelGroupCount, next.begin());
  const ExponentsByResidue exponents;
  std::array<std::uint32_t, kWheelPrimeCount> modulo{};  // r modulo each prime's power
  for (std::uint32_t r = 0; r < kWheelPeriod; ++r) {
    std::uint32_t wheelClass = 0;
    for (std::size_t i = 0; i < kWheelPrimeCount; ++i) {
      wheelClass += exponents.digit[i][modulo[i]];
      if (++modulo[i] == exponents.digit[i].size()) modulo[i] = 0;
    }
    residues_[next[GroupIn(grouping, wheelClass)]++] = r;
  }
}

const GroupMembers& GroupMembers::Of(Grouping grouping) {
  // A table each grouping, 1.44 MB, made only for the groupings a count reaches.
  static std::array<std::once_flag, kGroupingCount> once;
  static std::array<std::unique_ptr<const GroupMembers>, kGroupingCount> tables;
  const auto g = static_cast<std::size_t>(grouping);
  std::call_once(once[g], [&] { tables[g].reset(new GroupMembers(grouping)); });
  return *tables[g];
}

GroupMembers::Place GroupMembers::Find(std::uint32_t group, std::uint32_t x) const {
  const auto begin = residues_.begin() + start_[group];
  const auto end = residues_.begin() + start_[group + 1];
  const std::uint32_t base = x - x % kWheelPeriod;
  const auto index = static_cast<std::uint32_t>(std::lower_bound(begin, end, x - base) - begin);
  return Place{index, base};
}

void GroupMembers::Write(std::uint32_t group, std::uint32_t count, Place& place,
                         std::uint32_t* out) const {
  const std::uint32_t* residues = residues_.data() + start_[group];
  const std::uint32_t size = start_[group + 1] - start_[group];
  // A copy of the place, which the stores to out could otherwise alias; a period's residues at a
  // time, each with the same multiple added.
  Place at = place;
  while (count > 0) {
    if (at.index == size) at = Place{0, at.base + kWheelPeriod};
    const std::uint32_t n = std::min(count, size - at.index);
    const std::uint32_t* from = residues + at.index;
    for (std::uint32_t i = 0; i < n; ++i) out[i] = at.base + from[i];
    out += n;
    count -= n;
    at.index += n;
  }
  place = at;
}

void GroupMembers::CountUpTo(std::uint32_t y, std::uint32_t* counts) const {
  // Each group's sum in a register of its own.
  const ClassCounts members = MembersUpTo(y);
  for (std::uint32_t g = groups_.first; g < groups_.end; ++g) {
    std::uint32_t count = 0;
    for (std::uint32_t i = classStart_[g]; i < classStart_[g + 1]; ++i) {
      count += members[classes_[i]];
    }
    counts[g - groups_.first] = count;
  }
}

}  // namespace calc
