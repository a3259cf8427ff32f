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

  // Writes the group's members from `place` up to last (< 2^31) to out, ascending, gives their
  // number, and leaves place at the next.
  std::uint32_t WriteUpTo(std::uint32_t group, std::uint32_t last, Place& place,
                          std::uint32_t* out) const;

  // The same up to ends[parts − 1], told apart at the ends ascending: starts[k] is the place of
  // the first member above ends[k − 1], starts[0] = 0 and starts[parts] their number.
  void WriteUpTo(std::uint32_t group, const std::uint32_t* ends, std::uint32_t parts, Place& place,
                 std::uint32_t* out, std::uint32_t* starts) const;

 private:
  explicit GroupMembers(Grouping grouping);

  // Group after group; residue r stands for the numbers ≡ r modulo kWheelPeriod.
  std::vector<std::uint32_t> residues_;
  std::array<std::uint32_t, kWheelGroupCount + 1> start_{};  // [g]: group g's first residue
};

}  // namespace calc
