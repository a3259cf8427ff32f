// Prints the plan of a count: its groupings over their bands of roots, each group's trial set,
// members a run and parts, and the trials of each part and of the whole count beside the plain
// loop's. How a change to the wheel, the groupings or the splits shows before it is timed:
// vordalin_plan N [--groups].
#include <algorithm>
#include <array>
#include <bit>
#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "calc/Extended.h"
#include "calc/count/Coprimes.h"
#include "calc/count/CountPlan.h"
#include "calc/count/PartWalks.h"
#include "calc/count/RunShape.h"
#include "calc/count/Wheel.h"
#include "calc/count/WorkModel.h"

namespace {

constexpr const char* kGroupingNames[] = {"short runs", "long runs", "longer runs",
                                          "very long runs", "longest runs"};
static_assert(std::size(kGroupingNames) == calc::kGroupingCount);

// A trial set as the wheel's prime powers its class holds: its numbers may meet those c.
// Built by appending: gcc 12 at -O3 warns falsely on a chain of string +.
std::string SetName(std::uint32_t set) {
  std::string name;
  for (std::size_t i = 0; i < calc::kWheelPrimeCount; ++i) {
    const std::uint32_t e = calc::ExponentOf(set, i);
    if (e == 0) continue;
    if (!name.empty()) name.append("·");
    name.append(std::to_string(calc::kWheelPrimes[i]));
    if (e > 1) name.append("^").append(std::to_string(e));
  }
  return name.empty() ? std::string("1") : name;
}

// A set of the coprime tables, by their primes: "17·19·23, 29·31·37", or "none".
std::string TablesName(std::uint32_t tables) {
  std::string name;
  for (std::size_t t = 0; t < calc::kCoprimeTables; ++t) {
    if ((tables >> t & 1) == 0) continue;
    if (!name.empty()) name.append(", ");
    for (std::size_t i = 0; i < calc::kPrimesPerTable; ++i) {
      if (i > 0) name.append("·");
      name.append(std::to_string(calc::kSievedPrimes[t * calc::kPrimesPerTable + i]));
    }
  }
  return name.empty() ? std::string("none") : name;
}

// The share of a group's members in the part: of those whose coprime tables it takes.
double PartShare(std::uint32_t group, const calc::Part& part) {
  double share = 0;
  for (std::uint32_t tables = 0; tables < calc::kCoprimeSets; ++tables) {
    if (calc::PartTablesOf(group, tables) == part.coprimeTables)
      share += calc::ShareOfTables(tables);
  }
  return share;
}

// The members of each part of a grouping's groups in a band of roots, and their trials.
struct PartTally {
  std::uint64_t members = 0;
  std::uint64_t trials = 0;
};
using GroupTally = std::array<PartTally, calc::kCoprimeSets>;  // [place of the part]

// [group − the grouping's first][place]: the band's members and trials, root by root as the
// work model counts them, from the same rows.
std::vector<GroupTally> TallyBand(const calc::CountPlan& plan, const calc::CountPlan::Band& band) {
  const calc::GroupRange groups = calc::GroupsOf(band.grouping);
  std::vector<GroupTally> tally(groups.end - groups.first);
  calc::PartWalks walks(plan);
  walks.From(band.firstRoot);
  const std::uint32_t lastX = plan.LastX();
  calc::CoprimeCounts below = calc::CoprimeMembersUpTo(band.firstRoot * band.firstRoot - 1);
  for (std::uint32_t m = band.firstRoot; m <= band.lastRoot; ++m) {
    const std::uint64_t next = std::uint64_t{m + 1} * (m + 1);
    const auto top = static_cast<std::uint32_t>(std::min<std::uint64_t>(lastX, next - 1));
    const calc::CoprimeCounts upTo = calc::CoprimeMembersUpTo(top);
    for (std::uint32_t k = 0; k < calc::kWheelClasses; ++k) {
      const std::uint32_t g = calc::GroupIn(band.grouping, k);
      const bool splits = calc::SplitsCoprimes(g);
      // Those whose coprime tables are just these, by inclusion and exclusion over the sets
      // that hold them, each in its part; a group that does not split has all of them.
      std::array<std::uint64_t, calc::kCoprimeSets> ofPart{};
      for (std::uint32_t own = 0; own < (splits ? calc::kCoprimeSets : 1); ++own) {
        std::int64_t members = 0;
        for (std::uint32_t tables = own; tables < calc::kCoprimeSets; ++tables) {
          if ((tables & own) != own || (!splits && tables != 0)) continue;
          const std::int64_t within = std::int64_t{upTo[tables][k]} - below[tables][k];
          members += std::popcount(tables ^ own) % 2 == 0 ? within : -within;
        }
        ofPart[splits ? calc::PartTablesOf(g, own) : 0] += static_cast<std::uint64_t>(members);
      }
      for (const calc::Part& part : calc::PartsOf(g)) {
        PartTally& of = tally[g - groups.first][calc::PlaceOfPart(part)];
        of.members += ofPart[part.coprimeTables];
        of.trials += ofPart[part.coprimeTables] * walks.TotalOf(part, m);
      }
    }
    below = upTo;
  }
  return tally;
}

double Percent(std::uint64_t part, std::uint64_t whole) {
  return whole == 0 ? 0 : 100.0 * static_cast<double>(part) / static_cast<double>(whole);
}

}  // namespace

int main(int argc, char** argv) {
  const bool groups = argc == 3 && std::strcmp(argv[2], "--groups") == 0;
  if (argc < 2 || argc > 3 || (argc == 3 && !groups)) {
    std::fprintf(stderr, "usage: %s N [--groups]  (2 ≤ N ≤ 2147483647)\n", argv[0]);
    return 2;
  }
  const long long n = std::atoll(argv[1]);
  if (n < 2 || n > 2147483647) {
    std::fprintf(stderr, "N must lie in 2…2147483647\n");
    return 2;
  }
  const auto last = static_cast<std::uint32_t>(n);
  const calc::CountPlan plan(last, 4);
  const std::uint64_t count = calc::TrialCount(last, 4).UpTo(last);
  const std::uint64_t plain = calc::PlainTrialsUpTo(last);
  std::printf("N = %u: roots 1…%u; wheel %s, period %u, %u classes; coprime tables %s\n\n",
              last, plan.MaxRoot(), SetName(calc::kTriesEveryC).c_str(), calc::kWheelPeriod,
              calc::kWheelClasses, TablesName(calc::kEveryTable).c_str());

  const std::uint32_t consecutiveTop = std::min(plan.MaxRoot(), calc::kWheelFromRoot - 1);
  const std::uint64_t consecutive =
      calc::TrialCount(std::min<std::uint64_t>(
                           last, std::uint64_t{calc::kWheelFromRoot} * calc::kWheelFromRoot - 1))
          .UpTo(std::min<std::uint64_t>(
              last, std::uint64_t{calc::kWheelFromRoot} * calc::kWheelFromRoot - 1));
  std::printf("roots 1…%u: runs of consecutive numbers of one root, every c: %" PRIu64
              " trials, %.2f %% of the count's\n",
              consecutiveTop, consecutive, Percent(consecutive, count));
  std::uint64_t planned = consecutive;
  for (const calc::CountPlan::Band& band : plan.Bands()) {
    const auto g = static_cast<std::size_t>(band.grouping);
    const calc::GroupingShape& shape = calc::kGroupingShapes[g];
    const calc::GroupRange range = calc::GroupsOf(band.grouping);
    const std::vector<GroupTally> tally = TallyBand(plan, band);
    std::uint64_t trials = 0;
    std::uint32_t splits = 0;
    for (std::size_t i = 0; i < tally.size(); ++i) {
      for (const PartTally& part : tally[i]) trials += part.trials;
      splits += calc::SplitsCoprimes(range.first + static_cast<std::uint32_t>(i));
    }
    planned += trials;
    std::printf(
        "roots %u…%u: %s, classes merged for runs of %u; runs of up to %u numbers and %u "
        "roots; %u groups, %u of them split: %" PRIu64 " trials, %.2f %% of the count's\n",
        band.firstRoot, band.lastRoot, kGroupingNames[g], shape.mergeLength, shape.longestRun,
        shape.runRoots, range.end - range.first, splits, trials, Percent(trials, count));
    if (!groups) continue;
    const calc::ClassCounts perPeriod = calc::MembersUpTo(calc::kWheelPeriod);
    for (std::uint32_t group = range.first; group < range.end; ++group) {
      std::uint64_t members = 0;
      for (std::uint32_t k = 0; k < calc::kWheelClasses; ++k) {
        if (calc::GroupIn(band.grouping, k) == group) members += perPeriod[k];
      }
      const double perRun = static_cast<double>(members) * shape.longestRun / calc::kWheelPeriod;
      const GroupTally& parts = tally[group - range.first];
      std::printf("  group %u, trial set %s: %.1f members a run of %u", group,
                  SetName(calc::TrialSetOf(group)).c_str(), perRun, shape.longestRun);
      if (!calc::SplitsCoprimes(group)) {
        std::printf("; all: %" PRIu64 " members, %" PRIu64 " trials\n", parts[0].members,
                    parts[0].trials);
        continue;
      }
      std::printf("\n");
      for (const calc::Part& part : calc::PartsOf(group)) {
        const PartTally& of = parts[calc::PlaceOfPart(part)];
        std::printf("    coprime tables %s: %.1f a run, %" PRIu64 " members, %" PRIu64 " trials\n",
                    TablesName(part.coprimeTables).c_str(), perRun * PartShare(group, part),
                    of.members, of.trials);
      }
    }
  }
  std::printf("\nthe count: %" PRIu64 " trials (the work model: %" PRIu64
              "%s); the plain loop's: %" PRIu64 "; their share %.3f %%\n",
              planned, count, planned == count ? ", the same" : ", NOT THE SAME", plain,
              Percent(count, plain));
  return planned == count ? 0 : 1;
}
