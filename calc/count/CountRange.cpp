#include "calc/count/CountRange.h"

#include <algorithm>
#include <utility>

#include "calc/Extended.h"
#include "calc/count/RunMembers.h"
#include "calc/count/RunShape.h"

namespace calc {
namespace {

// A stop waits for about this many trials at most: a piece of a part's members is that long.
constexpr std::uint64_t kTrialsPerPace = std::uint64_t{1} << 22;

// The sums of the part's members at…at + length − 1 through the kernel, each square's root
// taken off once (the kernel meets it twice, as c and as x / c); gives the trials made, those
// of each member's own root.
std::uint64_t SumPiece(TrialKernel kernel, const TrialList& trials, const PartMembers& part,
                       std::uint32_t at, std::uint32_t length, std::uint32_t* sums) {
  kernel(trials, MemberSpan{part.span.x + at, length}, sums + at);
  std::uint64_t made = 0;
  const std::uint32_t end = at + length;
  // Without a branch for the roots with no member here, which come at no steady rhythm: x[from]
  // is readable where none is (MemberSpan).
  for (std::uint32_t k = 0; k < trials.roots; ++k) {
    const std::uint32_t from = std::max(part.rootStart[k], at);
    const std::uint32_t to = std::max(std::min(part.rootStart[k + 1], end), from);
    made += std::uint64_t{to - from} * trials.TotalAt(k);
    // A square is the first number of its root.
    const std::uint32_t root = trials.firstRoot + k;
    const bool square =
        (from == part.rootStart[k]) & (from < to) & (part.span.x[from] == root * root);
    if (square) sums[from] -= root;
  }
  return made;
}

}  // namespace

// Tells the range's pace of the trials made, at the points where it may give the range up.
class DivisorSumRange::Pacer {
 public:
  explicit Pacer(const RangePace& pace) : pace_(pace) {}

  // Asks the pace once before any trial, then again only once trials were made since.
  bool GoOn() {
    if (made_ == 0 && asked_) return true;
    asked_ = true;
    const bool going = !pace_ || pace_(made_);
    made_ = 0;
    return going;
  }
  void Made(std::uint64_t trials) { made_ += trials; }

 private:
  const RangePace& pace_;
  std::uint64_t made_ = 0;  // since pace was last told
  bool asked_ = false;
};

DivisorSumRange::DivisorSumRange(std::shared_ptr<const CountPlan> plan, TrialKernel kernel)
    : plan_(std::move(plan)), kernel_(kernel) {}

DivisorSumRange::DivisorSumRange(TrialKernel kernel, std::uint32_t lastX, unsigned workers)
    : DivisorSumRange(std::make_shared<const CountPlan>(lastX, workers), kernel) {}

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

bool DivisorSumRange::SumRun(const Run& run, RunMembers& members, PartWalks& walks,
                             std::uint32_t* sums, Pacer& pacer) const {
  walks.From(run.root);
  if (TriesEveryC(run.root)) {
    members.WriteConsecutive(run.first, run.last);
    return SumPart(walks.EveryTrialUpTo(run.root), members.Consecutive(), sums, pacer);
  }
  const Grouping grouping = GroupingOf(run.root);
  const GroupRange groups = GroupsOf(grouping);
  members.WriteGroups(plan_->MembersOf(grouping), groups, run.first, run.last, run.root, run.roots);
  for (std::uint32_t g = groups.first; g < groups.end; ++g) {
    for (const Part& part : PartsOf(g)) {
      const PartMembers ofPart = members.Of(part);
      if (ofPart.span.count == 0) continue;
      const TrialList trials = walks.TrialsOf(part, run.root, run.roots);
      if (!SumPart(trials, ofPart, sums + members.PlaceOf(ofPart.span), pacer)) return false;
    }
  }
  return true;
}

bool DivisorSumRange::SumPart(const TrialList& trials, const PartMembers& part, std::uint32_t* sums,
                              Pacer& pacer) const {
  const std::uint64_t perMember = trials.TotalAt(0);
  const auto piece = static_cast<std::uint32_t>(std::max<std::uint64_t>(
      kPieceStep,
      kTrialsPerPace / std::max<std::uint64_t>(perMember, 1) / kPieceStep * kPieceStep));
  const std::uint32_t count = part.span.count;
  for (std::uint32_t at = 0; at < count; at += piece) {
    // A run of the largest numbers takes a core some 30 ms, a sanitized build far longer.
    if (!pacer.GoOn()) return false;
    pacer.Made(SumPiece(kernel_, trials, part, at, std::min(piece, count - at), sums));
  }
  return true;
}

template <typename Consume>
bool DivisorSumRange::ForEachRun(std::uint32_t first, std::uint32_t last, const RangePace& pace,
                                 Consume consume) const {
  if (first > last) return true;
  // Sized by the longest run the range's roots allow, so that a count of small numbers does not
  // allocate and clear a long run's buffers for each chunk.
  const std::uint32_t longest = std::min(LongestRunFrom(TruncatedRoot(last)), last - first + 1);
  RunMembers members(longest);
  PartWalks walks(*plan_);
  std::vector<std::uint32_t> sums(longest);
  Pacer pacer(pace);
  for (std::uint64_t x = first; x <= last;) {
    if (!pacer.GoOn()) return false;
    const Run run = RunFrom(static_cast<std::uint32_t>(x), last);
    if (!SumRun(run, members, walks, sums.data(), pacer)) return false;
    consume(run.last - run.first + 1, members.All(), sums.data());
    x = std::uint64_t{run.last} + 1;
  }
  pacer.GoOn();  // the trials of the last pieces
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
