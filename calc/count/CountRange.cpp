#include "calc/count/CountRange.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <bit>

#include "calc/Extended.h"
#include "calc/count/GroupMembers.h"
#include "calc/count/Workers.h"

namespace calc {
namespace {

// A stop waits for about this many trials at most: a piece of a group's members is that long.
constexpr std::uint64_t kTrialsPerPace = std::uint64_t{1} << 22;

}  // namespace

std::uint32_t DivisorSumRange::TrialColumn::UpTo(std::uint32_t m) const {
  return static_cast<std::uint32_t>(std::upper_bound(from.begin(), from.end(), m * m) -
                                    from.begin());
}

// Tells the range's pace of the trials made, at the points where it may give the range up.
class DivisorSumRange::Pacer {
 public:
  explicit Pacer(const RangePace& pace) : pace_(pace) {}

  bool GoOn() {
    const bool going = !pace_ || pace_(made_);
    made_ = 0;
    return going;
  }
  void Made(std::uint64_t trials) { made_ += trials; }

 private:
  const RangePace& pace_;
  std::uint64_t made_ = 0;  // since pace was last told
};

// A run's numbers, sorted by group where it has groups, each group's members ascending and
// readable a register past the last, or, in a group that splits, its coprimes ascending and
// then the rest; their sums at the same places.
struct DivisorSumRange::RunBuffers {
  explicit RunBuffers(std::uint32_t longest) : members(longest + kMaxLanes), sums(longest) {}

  std::vector<std::uint32_t> members;
  std::vector<std::uint32_t> sums;
  bool grouped = false;
  std::array<std::uint32_t, kWheelGroupCount + 1> start{};    // [g]: group g's first place
  std::array<std::uint32_t, kWheelGroupCount> coprimesEnd{};  // [g]: the end of its coprimes

  // The place of x, a number of the run with that first number and root.
  std::uint32_t PlaceOf(std::uint32_t x, std::uint32_t first, std::uint32_t root) const {
    if (!grouped) return x - first;
    const std::uint32_t g = GroupOf(WheelClassOf(x), root);
    const bool amongCoprimes = !SplitsCoprimes(g) || IsCoprimeToSieved(x);
    const auto begin = members.begin();
    const auto from = begin + (amongCoprimes ? start[g] : coprimesEnd[g]);
    const auto to = begin + (amongCoprimes ? coprimesEnd[g] : start[g + 1]);
    return static_cast<std::uint32_t>(std::lower_bound(from, to, x) - begin);
  }
};

// Where each group's members go on in one grouping: left where one run ends, so that the next
// run of the same grouping takes them up from there without a search.
class DivisorSumRange::GroupCursor {
 public:
  // Writes the members of each of the grouping's groups in first…last to the buffers' members,
  // group after group as RunBuffers keeps them, and sets their start and coprimesEnd for those
  // groups and the start of the end.
  void WriteRun(const GroupMembers& grouping, GroupRange groups, std::uint32_t first,
                std::uint32_t last, RunBuffers& buffers) {
    if (grouping_ != &grouping || next_ != first) {
      for (std::uint32_t g = groups.first; g < groups.end; ++g) {
        places_[g] = grouping.Find(g, first);
      }
      grouping_ = &grouping;
    }
    std::uint32_t* out = buffers.members.data();
    auto& start = buffers.start;
    start[groups.first] = 0;
    for (std::uint32_t g = groups.first; g < groups.end; ++g) {
      const std::uint32_t count = grouping.WriteUpTo(g, last, places_[g], out + start[g]);
      start[g + 1] = start[g] + count;
      // The group's sums are not written yet: their places hold the rest while it splits.
      std::uint32_t* room = buffers.sums.data() + start[g];
      buffers.coprimesEnd[g] =
          start[g] + (SplitsCoprimes(g) ? CoprimesFirst(out + start[g], count, room) : count);
    }
    next_ = last + 1;
  }

 private:
  const GroupMembers* grouping_ = nullptr;
  std::array<GroupMembers::Place, kWheelGroupCount> places_{};
  std::uint32_t next_ = 0;  // the number the places stand at
};

DivisorSumRange::DivisorSumRange(TrialKernel kernel, std::uint32_t lastX, unsigned workers)
    : kernel_(kernel) {
  // Rows only for the odd sets some group of the groupings the range reaches tries, and for
  // that of consecutive numbers; and those groupings' members, before any worker needs them.
  const std::uint32_t maxRoot = TruncatedRoot(lastX);
  RowsUsed used{};
  used.odd[OddPartOf(kTriesEveryC)] = true;
  std::vector<Grouping> reached;
  for (Grouping grouping : kGroupings) {
    if (maxRoot < FirstRootOf(grouping)) continue;
    reached.push_back(grouping);
    const GroupRange groups = GroupsOf(grouping);
    for (std::uint32_t group = groups.first; group < groups.end; ++group) {
      const std::uint32_t odd = OddPartOf(TrialSetOf(group));
      const bool rotates = TwosOf(TrialSetOf(group)) == kMaxShift;
      used.odd[odd] = true;
      used.rotated[odd] = used.rotated[odd] || rotates;
      if (!SplitsCoprimes(group)) continue;
      used.coprimeOdd[odd] = true;
      used.coprimeRotated[odd] = used.coprimeRotated[odd] || rotates;
    }
  }
  const std::vector<TrialDivisor> divisors = MakeTrialDivisors(maxRoot);
  classOfC_.resize(maxRoot + 1);
  for (std::uint32_t c = 1; c <= maxRoot; ++c) {
    if (c % 2 == 0 && TriesEveryC(c)) everyEven_.Add(divisors[c], c * c);
    classOfC_[c] = static_cast<std::uint8_t>(WheelClassOf(c));
  }
  // The groupings' tables and each odd part's rows, shared out among the workers; each task
  // writes only its own. Threads pay only where the rows are long.
  const auto tasks = static_cast<std::uint32_t>(reached.size() + kOddParts);
  std::atomic<std::uint32_t> next{0};
  RunWorkers(maxRoot < kLongerRunsFromRoot ? 1 : std::clamp(workers, 1u, tasks), [&] {
    for (std::uint32_t task = next++; task < tasks; task = next++) {
      if (task < reached.size()) {
        groupings_[static_cast<std::size_t>(reached[task])] = &GroupMembers::Of(reached[task]);
      } else {
        AddRows(task - static_cast<std::uint32_t>(reached.size()), used, divisors);
      }
    }
  });
}

void DivisorSumRange::AddRows(std::uint32_t odd, const RowsUsed& used,
                              const std::vector<TrialDivisor>& divisors) {
  if (!used.odd[odd] && !used.rotated[odd]) return;
  // With 2^3 the set tries every even c its odd part allows; fewer 2s try fewer of them.
  const std::uint32_t set = ClassOf(odd, kMaxShift);
  for (std::uint32_t c = 1; c < classOfC_.size(); ++c) {
    if (!IsTriedOfClass(set, classOfC_[c])) continue;
    const std::uint32_t square = c * c;
    const TrialKind kind = KindOf(set, c, false);
    if (kind == TrialKind::kOdd && used.odd[odd]) odd_[odd].Add(divisors[c], square);
    if (kind == TrialKind::kRotated && used.rotated[odd]) rotated_[odd].Add(divisors[c], square);
    if (!IsCoprimeToSieved(c)) continue;
    if (kind == TrialKind::kOdd && used.coprimeOdd[odd]) coprimeOdd_[odd].Add(divisors[c], square);
    if (kind == TrialKind::kRotated && used.coprimeRotated[odd]) {
      coprimeRotated_[odd].Add(divisors[c], square);
    }
  }
}

TrialList DivisorSumRange::TrialsOf(std::uint32_t group, std::uint32_t firstRoot,
                                    std::uint32_t roots, bool coprimes) const {
  const std::uint32_t set = TrialSetOf(group);
  const TrialColumn& odd = (coprimes ? coprimeOdd_ : odd_)[OddPartOf(set)];
  const TrialColumn& rotated = (coprimes ? coprimeRotated_ : rotated_)[OddPartOf(set)];
  TrialList list{odd.Row(kUntriedC), odd.Row(0), rotated.Row(0), firstRoot, roots, {}};
  // The first root's counts from the rows, the next roots' by one c at a time.
  TrialsByKind& first = list.upTo[0];
  first.odd = odd.UpTo(firstRoot) - kUntriedC;
  const std::uint32_t shifts = TwosOf(set);
  for (std::uint32_t j = 1; j <= shifts; ++j) first.shifted[j - 1] = odd.UpTo(firstRoot >> j);
  if (shifts == kMaxShift) first.rotated = rotated.UpTo(firstRoot);
  for (std::uint32_t k = 1; k < roots; ++k) {
    const std::uint32_t c = firstRoot + k;
    TrialsByKind& upTo = list.upTo[k];
    upTo = list.upTo[k - 1];
    if (!IsTriedOfClass(set, classOfC_[c]) || (coprimes && !IsCoprimeToSieved(c))) continue;
    switch (KindOf(set, c, false)) {
      case TrialKind::kOdd:
        ++upTo.odd;
        break;
      case TrialKind::kShifted:
        ++upTo.shifted[std::countr_zero(c) - 1];
        break;
      case TrialKind::kRotated:
        ++upTo.rotated;
        break;
    }
  }
  return list;
}

TrialList DivisorSumRange::EveryTrialUpTo(std::uint32_t root) const {
  TrialList list{
      odd_[OddPartOf(kTriesEveryC)].Row(kUntriedC), TrialRow{}, everyEven_.Row(0), root, 1, {}};
  list.upTo[0] = TrialsUpTo(kTriesEveryC, root);
  return list;
}

DivisorSumRange::Run DivisorSumRange::RunFrom(std::uint32_t x, std::uint32_t last) {
  const std::uint64_t root = TruncatedRoot(x);
  // Runs of about equal length, so that the last is not a short remainder.
  const std::uint64_t left = std::uint64_t{last} - x + 1;
  const std::uint64_t most = LongestRunFrom(static_cast<std::uint32_t>(root));
  const std::uint64_t length = (left + (left - 1) / most) / ((left - 1) / most + 1);
  const std::uint64_t roots =
      TriesEveryC(static_cast<std::uint32_t>(root))
          ? 1
          : std::min<std::uint64_t>(RunRootsOf(GroupingOf(static_cast<std::uint32_t>(root))),
                                    NextGroupingFrom(static_cast<std::uint32_t>(root)) - root);
  const auto runEnd = static_cast<std::uint32_t>(
      std::min<std::uint64_t>({last, (root + roots) * (root + roots) - 1, x + length - 1}));
  return Run{x, runEnd, static_cast<std::uint32_t>(root),
             TruncatedRoot(runEnd) - static_cast<std::uint32_t>(root) + 1};
}

bool DivisorSumRange::SumRun(const Run& run, GroupCursor& cursor, RunBuffers& buffers,
                             Pacer& pacer) const {
  buffers.grouped = !TriesEveryC(run.root);
  if (!buffers.grouped) {
    SumConsecutive(run, buffers, pacer);
    return true;
  }
  return SumByWheelGroup(run, cursor, buffers, pacer);
}

void DivisorSumRange::SumConsecutive(const Run& run, RunBuffers& buffers, Pacer& pacer) const {
  const std::uint32_t count = run.last - run.first + 1;
  for (std::uint32_t i = 0; i < count + kMaxLanes; ++i) buffers.members[i] = run.first + i;
  const TrialList trials = EveryTrialUpTo(run.root);
  kernel_(trials, MemberSpan{buffers.members.data(), count}, buffers.sums.data());
  pacer.Made(std::uint64_t{count} * trials.upTo[0].Total());
}

bool DivisorSumRange::SumByWheelGroup(const Run& run, GroupCursor& cursor, RunBuffers& buffers,
                                      Pacer& pacer) const {
  const Grouping grouping = GroupingOf(run.root);
  const GroupRange groups = GroupsOf(grouping);
  cursor.WriteRun(*groupings_[static_cast<std::size_t>(grouping)], groups, run.first, run.last,
                  buffers);
  for (std::uint32_t g = groups.first; g < groups.end; ++g) {
    // The coprimes first, which in a group that does not split are all its members.
    const std::uint32_t parts[] = {buffers.start[g], buffers.coprimesEnd[g], buffers.start[g + 1]};
    for (int part = 0; part < 2; ++part) {
      const MemberSpan members{buffers.members.data() + parts[part], parts[part + 1] - parts[part]};
      if (members.count == 0) continue;
      const TrialList trials = TrialsOf(g, run.root, run.roots, part == 0 && SplitsCoprimes(g));
      if (!SumGroup(trials, members, buffers.sums.data() + parts[part], pacer)) return false;
    }
  }
  return true;
}

bool DivisorSumRange::SumGroup(const TrialList& trials, const MemberSpan& members,
                               std::uint32_t* sums, Pacer& pacer) const {
  const std::uint64_t perMember = trials.upTo[0].Total();
  const auto piece = static_cast<std::uint32_t>(std::max<std::uint64_t>(
      kPieceStep,
      kTrialsPerPace / std::max<std::uint64_t>(perMember, 1) / kPieceStep * kPieceStep));
  for (std::uint32_t at = 0; at < members.count; at += piece) {
    const std::uint32_t length = std::min(piece, members.count - at);
    // A run of the largest numbers takes a core some 30 ms, a sanitized build far longer.
    if (!pacer.GoOn()) return false;
    kernel_(trials, MemberSpan{members.x + at, length}, sums + at);
    pacer.Made(std::uint64_t{length} * perMember);
  }
  return true;
}

void DivisorSumRange::TakeOffSquareRoots(const Run& run, RunBuffers& buffers) {
  for (std::uint64_t r = run.root + (std::uint64_t{run.root} * run.root < run.first);
       r * r <= run.last; ++r) {
    const auto square = static_cast<std::uint32_t>(r * r);
    buffers.sums[buffers.PlaceOf(square, run.first, run.root)] -= static_cast<std::uint32_t>(r);
  }
}

template <typename Consume>
bool DivisorSumRange::ForEachRun(std::uint32_t first, std::uint32_t last, const RangePace& pace,
                                 Consume consume) const {
  if (first > last) return true;
  // Sized by the longest run the range's roots allow, so that a count of small numbers does not
  // allocate and clear a long run's buffers for each chunk.
  RunBuffers buffers(std::min(LongestRunFrom(TruncatedRoot(last)), last - first + 1));
  GroupCursor cursor;
  Pacer pacer(pace);
  for (std::uint64_t x = first; x <= last;) {
    if (!pacer.GoOn()) return false;
    const Run run = RunFrom(static_cast<std::uint32_t>(x), last);
    if (!SumRun(run, cursor, buffers, pacer)) return false;
    TakeOffSquareRoots(run, buffers);
    consume(run.last - run.first + 1, buffers.members.data(), buffers.sums.data());
    x = std::uint64_t{run.last} + 1;
  }
  return true;
}

std::optional<std::uint32_t> DivisorSumRange::CountOnes(std::uint32_t first, std::uint32_t last,
                                                        const RangePace& pace) const {
  std::uint32_t ones = 0;
  const bool counted = ForEachRun(
      first, last, pace, [&](std::uint32_t count, const std::uint32_t*, const std::uint32_t* sums) {
        ones += static_cast<std::uint32_t>(std::count(sums, sums + count, 1u));
      });
  if (!counted) return std::nullopt;
  return ones;
}

std::vector<std::int32_t> DivisorSumRange::Sums(std::uint32_t first, std::uint32_t last) const {
  std::vector<std::int32_t> result(first <= last ? last - first + 1 : 0);
  ForEachRun(first, last, {},
             [&](std::uint32_t count, const std::uint32_t* members, const std::uint32_t* sums) {
               for (std::uint32_t i = 0; i < count; ++i) {
                 result[members[i] - first] = static_cast<std::int32_t>(sums[i]);
               }
             });
  return result;
}

}  // namespace calc
