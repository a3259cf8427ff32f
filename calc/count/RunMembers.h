// A run's numbers as the kernels take them: group after group, each group's members ascending
// or, in a group that splits, its coprimes ascending and then the rest; or, below the wheel,
// the run's numbers in order.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "calc/count/CountPlan.h"
#include "calc/count/GroupMembers.h"
#include "calc/count/TrialKernel.h"
#include "calc/count/Wheel.h"

namespace calc {

class RunMembers {
 public:
  // For runs of up to `longest` numbers.
  explicit RunMembers(std::uint32_t longest);

  // The numbers first…last in order.
  void WriteConsecutive(std::uint32_t first, std::uint32_t last);

  // The members of each of the grouping's groups in first…last. A run that starts where the
  // last one of the same grouping ended takes its groups up from there without a search.
  void WriteGroups(const GroupMembers& grouping, GroupRange groups, std::uint32_t first,
                   std::uint32_t last);

  // All the numbers written, readable a register past the last, and those of one part; the
  // place of a member is that of its sum.
  const std::uint32_t* All() const { return x_.data(); }
  MemberSpan Consecutive() const { return MemberSpan{x_.data(), count_}; }
  MemberSpan Of(const Part& part) const;
  std::uint32_t PlaceOf(const MemberSpan& span) const {
    return static_cast<std::uint32_t>(span.x - x_.data());
  }

 private:
  std::vector<std::uint32_t> x_;
  std::unique_ptr<std::uint32_t[]> rest_;  // the rest of a group while its coprimes go first
  std::uint32_t count_ = 0;
  std::array<std::uint32_t, kWheelGroupCount + 1> start_{};    // [g]: group g's first place
  std::array<std::uint32_t, kWheelGroupCount> coprimesEnd_{};  // [g]: the end of its coprimes
  // Where each group's members go on: left where a run ends.
  const GroupMembers* grouping_ = nullptr;
  std::array<GroupMembers::Place, kWheelGroupCount> places_{};
  std::uint32_t next_ = 0;  // the number the places stand at
};

}  // namespace calc
