#include "calc/count/RunMembers.h"

#include <algorithm>

#include "calc/count/Coprimes.h"

namespace calc {

RunMembers::RunMembers(std::uint32_t longest) : x_(longest + kMaxLanes), longest_(longest) {}

void RunMembers::WriteConsecutive(std::uint32_t first, std::uint32_t last) {
  // A local count, which the stores could otherwise alias.
  const std::uint32_t count = last - first + 1;
  std::uint32_t* x = x_.data();
  for (std::uint32_t i = 0; i < count + kMaxLanes; ++i) x[i] = first + i;
  count_ = count;
  consecutive_[1] = count;
  grouping_ = nullptr;
}

void RunMembers::WriteGroups(const GroupMembers& grouping, GroupRange groups, std::uint32_t first,
                             std::uint32_t last, std::uint32_t root, std::uint32_t roots) {
  const std::uint32_t groupCount = groups.end - groups.first;
  if (grouping_ != &grouping || next_ != first) {
    for (std::uint32_t g = groups.first; g < groups.end; ++g) places_[g] = grouping.Find(g, first);
    grouping.CountUpTo(first - 1, below_.data());
    grouping_ = &grouping;
  }
  firstGroup_ = groups.first;
  // The tables of the groups and of the rest made once a run needs them, so that a small
  // count's buffers stay few enough for the heap to keep them from one count to the next.
  const std::uint32_t parts = 2 * groupCount;
  if (parts > rootStartsMade_) {
    rootStarts_.reset(new RootStarts[parts]);
    rootStartsMade_ = parts;
  }
  // Where each group's members of each root begin, from its counts up to the roots' ends: no
  // member is tested against its root's end, a branch that would mispredict at every root.
  for (std::uint32_t i = 0; i < groupCount; ++i) rootStarts_[2 * i][0] = 0;
  std::array<std::uint32_t, kWheelGroupCount> upTo;
  for (std::uint32_t k = 0; k < roots; ++k) {
    const std::uint32_t end = k + 1 < roots ? (root + k + 1) * (root + k + 1) - 1 : last;
    grouping.CountUpTo(end, upTo.data());
    for (std::uint32_t i = 0; i < groupCount; ++i) rootStarts_[2 * i][k + 1] = upTo[i] - below_[i];
  }
  std::uint32_t* out = x_.data();
  start_[groups.first] = 0;
  for (std::uint32_t g = groups.first; g < groups.end; ++g) {
    std::uint32_t* members = out + start_[g];
    RootStarts& all = rootStarts_[2 * (g - groups.first)];
    const std::uint32_t count = all[roots];
    grouping.Write(g, count, places_[g], members);
    start_[g + 1] = start_[g] + count;
    coprimesEnd_[g] = start_[g + 1];
    if (!SplitsCoprimes(g)) continue;
    // The coprimes first and the rest after them, each in the order it had, root by root.
    // Written to both places, kept by one: no branch to mispredict on every other number.
    if (!rest_) rest_.reset(new std::uint32_t[longest_]);
    RootStarts& rest = rootStarts_[2 * (g - groups.first) + 1];
    std::uint32_t coprimes = 0;
    std::uint32_t others = 0;
    for (std::uint32_t k = 0; k < roots; ++k) {
      const std::uint32_t from = all[k];
      all[k] = coprimes;
      rest[k] = others;
      for (std::uint32_t i = from; i < all[k + 1]; ++i) {
        const std::uint32_t v = members[i];
        const bool coprime = IsCoprimeToSieved(v);
        members[coprimes] = v;
        rest_[others] = v;
        coprimes += coprime;
        others += !coprime;
      }
    }
    all[roots] = coprimes;
    rest[roots] = others;
    std::copy_n(rest_.get(), others, members + coprimes);
    coprimesEnd_[g] = start_[g] + coprimes;
  }
  std::copy_n(upTo.begin(), groupCount, below_.begin());
  count_ = last - first + 1;
  next_ = last + 1;
}

PartMembers RunMembers::Of(const Part& part) const {
  const std::uint32_t g = part.group;
  const bool rest = SplitsCoprimes(g) && !part.coprimes;
  const std::uint32_t from = rest ? coprimesEnd_[g] : start_[g];
  const std::uint32_t to = rest || !SplitsCoprimes(g) ? start_[g + 1] : coprimesEnd_[g];
  return PartMembers{MemberSpan{x_.data() + from, to - from},
                     rootStarts_[2 * (g - firstGroup_) + (rest ? 1 : 0)].data()};
}

}  // namespace calc
