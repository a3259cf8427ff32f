// Each wheel group's residues modulo the wheel's period, ascending, so that a run's members of
// a group are read off them with the period's multiple added: no number of the run needs its
// group looked up, and each group comes out ascending.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "calc/count/RunShape.h"
#include "calc/count/Wheel.h"

namespace calc {

class GroupMembers {
 public:
  // The tables of a grouping, built once a process by whoever asks first: a count asks while its
  // plan is built (CountPlan.h), before its workers start.
  static const GroupMembers& Of(Grouping grouping);

  // A place among a group's members: the residue's index and the period's multiple.
  struct Place {
    std::uint32_t index;
    std::uint32_t base;
  };

  // The place of the group's first member from x ≥ 1 on.
  Place Find(std::uint32_t group, std::uint32_t x) const;

  // Writes the group's next `count` members from `place` on to out, ascending, and leaves place
  // at the next.
  void Write(std::uint32_t group, std::uint32_t count, Place& place, std::uint32_t* out) const;

  // [g − first]: the members in 1…y of each of the grouping's groups first…end − 1, summed from
  // the classes' counts, so that a run's members of each root are told apart without a test of
  // every member against the root's end.
  void CountUpTo(std::uint32_t y, std::uint32_t* counts) const;

 private:
  explicit GroupMembers(Grouping grouping);

  // Group after group; residue r stands for the numbers ≡ r modulo kWheelPeriod.
  std::vector<std::uint32_t> residues_;
  std::array<std::uint32_t, kWheelGroupCount + 1> start_{};  // [g]: group g's first residue
  // The grouping's groups, its classes group after group and where each group's begin.
  GroupRange groups_;
  std::array<std::uint32_t, kWheelClasses> classes_{};
  std::array<std::uint32_t, kWheelGroupCount + 1> classStart_{};
};

}  // namespace calc
