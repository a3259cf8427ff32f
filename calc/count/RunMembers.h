// A run's numbers as the kernels take them: group after group, each group's members ascending
// or, in a group that splits, part after part (GroupParts.h), each ascending within each root;
// or, below the wheel, the run's numbers in order. Each part's members of each root are told apart,
// for the trials they make and for the square among them: in a group, by its count up to each
// root's end.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "calc/count/GroupMembers.h"
#include "calc/count/GroupParts.h"
#include "calc/count/RunShape.h"
#include "calc/count/TrialKernel.h"
#include "calc/count/Wheel.h"

namespace calc {

// A part's members of a run, and where the members of each of the run's roots begin among
// them: rootStart[k] for the root firstRoot + k, rootStart[roots] = the span's count.
struct PartMembers {
  MemberSpan span;
  const std::uint32_t* rootStart;
};

class RunMembers {
 public:
  // For runs of up to `longest` numbers.
  explicit RunMembers(std::uint32_t longest);

  // The numbers first…last of the one root, in order.
  void WriteConsecutive(std::uint32_t first, std::uint32_t last);

  // The members of each of the grouping's groups in first…last, whose roots are root …
  // root + roots − 1. A run that starts where the last one of the same grouping ended takes
  // its groups up from there without a search.
  void WriteGroups(const GroupMembers& grouping, GroupRange groups, std::uint32_t first,
                   std::uint32_t last, std::uint32_t root, std::uint32_t roots);

  // All the numbers written, readable a register past the last, and those of one part; the
  // place of a member among all is that of its sum.
  const std::uint32_t* All() const { return x_.data(); }
  PartMembers Consecutive() const { return PartMembers{{x_.data(), count_}, consecutive_}; }
  PartMembers Of(const Part& part) const;
  std::uint32_t PlaceOf(const MemberSpan& span) const {
    return static_cast<std::uint32_t>(span.x - x_.data());
  }

 private:
  // [slot][k]: rootStart of a part, its slot that of its group's first part and its place.
  using RootStarts = std::array<std::uint32_t, kMaxRunRoots + 1>;

  // Puts a split group's members, in roots by `all`, part after part where they are, each part
  // in the order it had, root by root.
  void Split(std::uint32_t group, const RootStarts& all, std::uint32_t roots, std::uint32_t slot,
             std::uint32_t* members);

  std::vector<std::uint32_t> x_;
  // A split group's members outside its first part, and their places among its parts, while
  // the first part's take their places.
  std::unique_ptr<std::uint32_t[]> others_;
  std::unique_ptr<std::uint8_t[]> otherPlaces_;
  std::uint32_t othersMade_ = 0;
  std::unique_ptr<RootStarts[]> rootStarts_;
  std::uint32_t rootStartsMade_ = 0;
  std::uint32_t consecutive_[2] = {0, 0};
  std::uint32_t count_ = 0;
  std::uint32_t firstGroup_ = 0;
  std::array<std::uint32_t, kWheelGroupCount + 1> firstSlot_{};  // [g − first]
  std::vector<std::uint32_t> partFrom_;  // [slot]: the part's first place; [slots]: the count
  // Where each group's members go on: left where a run ends.
  const GroupMembers* grouping_ = nullptr;
  std::array<GroupMembers::Place, kWheelGroupCount> places_{};
  std::uint32_t next_ = 0;                               // the number the places stand at
  std::array<std::uint32_t, kWheelGroupCount> below_{};  // [g − first]: its members below next_
};

}  // namespace calc
