// Each wheel group's residues modulo the wheel's period, ascending, so that a run's members of
// a group are a stretch of them copied with the period's multiple added: no number of the run
// needs its group looked up, and each group comes out ascending.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "calc/count/Wheel.h"

namespace calc {

class GroupMembers {
 public:
  // The grouping of runs of numbers with this root (GroupOf), made once a process.
  static const GroupMembers& ForRoot(std::uint32_t root);

  // Writes the members of `group` among first…last (1 ≤ first ≤ last, last − first < kWheel) to
  // out, ascending, and gives their number.
  std::uint32_t Write(std::uint32_t group, std::uint32_t first, std::uint32_t last,
                      std::uint32_t* out) const;

 private:
  explicit GroupMembers(bool longRuns);

  // Group after group; residue r stands for the numbers ≡ r modulo kWheel.
  std::vector<std::uint32_t> residues_;
  std::array<std::uint32_t, kWheelGroupCount + 1> start_{};  // [g]: group g's first residue
};

}  // namespace calc
