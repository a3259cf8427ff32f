#include "calc/count/RunMembers.h"

#include <algorithm>

namespace calc {

RunMembers::RunMembers(std::uint32_t longest) : x_(longest + kMaxLanes) {}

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
    for (std::uint32_t g = groups.first; g < groups.end; ++g) {
      places_[g] = grouping.Find(g, first);
    }
    grouping.CountUpTo(first - 1, below_.data());
    grouping_ = &grouping;
  }
  firstGroup_ = groups.first;
  for (std::uint32_t i = 0; i < groupCount; ++i) {
    firstSlot_[i + 1] = firstSlot_[i] + PartsOf(groups.first + i).count;
  }
  const std::uint32_t slots = firstSlot_[groupCount];
  // The tables of the parts made once a run needs them, so that a small count's buffers stay
  // few enough for the heap to keep them from one count to the next.
  if (slots > rootStartsMade_) {
    rootStarts_.reset(new RootStarts[slots]);
    rootStartsMade_ = slots;
  }
  partFrom_.resize(slots + 1);
  // Where each group's members of each root begin, from its counts up to the roots' ends: no
  // member is tested against its root's end, a branch that would mispredict at every root. Kept
  // in its first part's slot.
  for (std::uint32_t i = 0; i < groupCount; ++i) rootStarts_[firstSlot_[i]][0] = 0;
  std::array<std::uint32_t, kWheelGroupCount> upTo;
  for (std::uint32_t k = 0; k < roots; ++k) {
    const std::uint32_t end = k + 1 < roots ? (root + k + 1) * (root + k + 1) - 1 : last;
    grouping.CountUpTo(end, upTo.data());
    for (std::uint32_t i = 0; i < groupCount; ++i) {
      rootStarts_[firstSlot_[i]][k + 1] = upTo[i] - below_[i];
    }
  }
  std::uint32_t* out = x_.data();
  std::uint32_t at = 0;
  for (std::uint32_t i = 0; i < groupCount; ++i) {
    const std::uint32_t g = groups.first + i;
    const std::uint32_t slot = firstSlot_[i];
    const RootStarts all = rootStarts_[slot];
    const std::uint32_t count = all[roots];
    partFrom_[slot] = at;
    grouping.Write(g, count, places_[g], out + at);
    if (SplitsCoprimes(g)) {
      // Room for all of a group but its first part, which is most of it: made as a group first
      // needs it, so that a worker holds a group's few more numbers, not a run's.
      if (count > othersMade_) {
        others_.reset(new std::uint32_t[count]);
        otherPlaces_.reset(new std::uint8_t[count]);
        othersMade_ = count;
      }
      Split(g, all, roots, slot, out + at);
    }
    at += count;
  }
  partFrom_[slots] = at;
  std::copy_n(upTo.begin(), groupCount, below_.begin());
  count_ = last - first + 1;
  next_ = last + 1;
}

void RunMembers::Split(std::uint32_t group, const RootStarts& all, std::uint32_t roots,
                       std::uint32_t slot, std::uint32_t* members) {
  // One pass finds each member's place among the group's parts, counts each part's members of
  // each root in bytes of a register, moves the members of the first part, most of them, to
  // the front in order and puts the others aside with their places; then each of those goes
  // to its part's next place. No branch to mispredict on every other number.
  const GroupParts parts = PartsOf(group);
  std::array<std::uint8_t, kCoprimeSets> placeOfTables;
  for (std::uint32_t tables = 0; tables < kCoprimeSets; ++tables) {
    placeOfTables[tables] =
        static_cast<std::uint8_t>(PlaceOfPart(Part{group, PartTablesOf(group, tables)}));
  }
  static_assert(kCoprimeSets <= 8, "a part's count is kept in a byte of 64 bits");
  RootStarts* starts = rootStarts_.get() + slot;
  std::uint32_t* others = others_.get();
  std::uint8_t* places = otherPlaces_.get();
  for (std::uint32_t place = 0; place < parts.count; ++place) starts[place][0] = 0;
  std::uint32_t first = 0;  // members of the first part so far, ≤ i
  std::uint32_t aside = 0;  // and of the others
  for (std::uint32_t k = 0; k < roots; ++k) {
    std::array<std::uint32_t, kCoprimeSets> ofRoot{};
    for (std::uint32_t i = all[k]; i < all[k + 1];) {
      const std::uint32_t end = std::min(all[k + 1], i + 255);
      std::uint64_t bytes = 0;
      for (; i < end; ++i) {
        const std::uint32_t x = members[i];
        const std::uint8_t place = placeOfTables[CoprimeTablesOf(x)];
        bytes += std::uint64_t{1} << 8 * place;
        members[first] = x;
        first += place == 0;
        others[aside] = x;
        places[aside] = place;
        aside += place != 0;
      }
      for (std::uint32_t place = 0; place < parts.count; ++place) {
        ofRoot[place] += static_cast<std::uint32_t>(bytes >> 8 * place & 0xFF);
      }
    }
    for (std::uint32_t place = 0; place < parts.count; ++place) {
      starts[place][k + 1] = starts[place][k] + ofRoot[place];
    }
  }
  std::array<std::uint32_t, kCoprimeSets> next;
  std::uint32_t from = partFrom_[slot];
  for (std::uint32_t place = 0; place < parts.count; ++place) {
    partFrom_[slot + place] = from;
    next[place] = from - partFrom_[slot];
    from += starts[place][roots];
  }
  for (std::uint32_t i = 0; i < aside; ++i) members[next[places[i]]++] = others[i];
}

PartMembers RunMembers::Of(const Part& part) const {
  const std::uint32_t slot = firstSlot_[part.group - firstGroup_] + PlaceOfPart(part);
  return PartMembers{MemberSpan{x_.data() + partFrom_[slot], partFrom_[slot + 1] - partFrom_[slot]},
                     rootStarts_[slot].data()};
}

}  // namespace calc
