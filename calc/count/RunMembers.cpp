#include "calc/count/RunMembers.h"

#include "calc/count/Coprimes.h"
#include "calc/count/RunShape.h"

namespace calc {

RunMembers::RunMembers(std::uint32_t longest)
    : x_(longest + kMaxLanes), rest_(new std::uint32_t[longest]) {}

void RunMembers::WriteConsecutive(std::uint32_t first, std::uint32_t last) {
  count_ = last - first + 1;
  for (std::uint32_t i = 0; i < count_ + kMaxLanes; ++i) x_[i] = first + i;
  grouping_ = nullptr;
}

void RunMembers::WriteGroups(const GroupMembers& grouping, GroupRange groups, std::uint32_t first,
                             std::uint32_t last) {
  if (grouping_ != &grouping || next_ != first) {
    for (std::uint32_t g = groups.first; g < groups.end; ++g) places_[g] = grouping.Find(g, first);
    grouping_ = &grouping;
  }
  std::uint32_t* out = x_.data();
  start_[groups.first] = 0;
  for (std::uint32_t g = groups.first; g < groups.end; ++g) {
    const std::uint32_t count = grouping.WriteUpTo(g, last, places_[g], out + start_[g]);
    start_[g + 1] = start_[g] + count;
    coprimesEnd_[g] =
        start_[g] +
        (SplitsCoprimes(g) ? CoprimesFirst(out + start_[g], count, rest_.get()) : count);
  }
  count_ = last - first + 1;
  next_ = last + 1;
}

MemberSpan RunMembers::Of(const Part& part) const {
  const std::uint32_t g = part.group;
  const bool rest = SplitsCoprimes(g) && !part.coprimes;
  const std::uint32_t from = rest ? coprimesEnd_[g] : start_[g];
  const std::uint32_t to = rest || !SplitsCoprimes(g) ? start_[g + 1] : coprimesEnd_[g];
  return MemberSpan{x_.data() + from, to - from};
}

}  // namespace calc
