// The counted range and the whole count, for every path and several numbers of workers,
// against the plain loop; and the cutting of the work into chunks.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <iterator>
#include <mutex>
#include <numeric>
#include <optional>
#include <random>
#include <set>
#include <thread>
#include <vector>

#include "calc/CountPrimes.h"
#include "calc/Extended.h"
#include "calc/PlainCount.h"
#include "calc/count/Count.h"
#include "calc/count/CountPlan.h"
#include "calc/count/CountRange.h"
#include "calc/count/Cpus.h"
#include "calc/count/RunShape.h"
#include "calc/count/Wheel.h"
#include "calc/count/WorkSplit.h"
#include "calc/count/Workers.h"
#include "tests/KernelPathTest.h"

#if defined(__linux__)
#include <sched.h>
#endif

namespace {

using calc::KernelPath;

constexpr std::uint32_t kPlainLimit = 1u << 21;

// plainK[N] by the plain loop's DivisorSum, for N up to kPlainLimit, spread over the CPUs.
const std::vector<std::int32_t>& PlainCounts() {
  static const std::vector<std::int32_t> counts = [] {
    std::vector<std::uint8_t> isOne(kPlainLimit + 1, 0);
    const unsigned workers = std::max(1u, std::thread::hardware_concurrency());
    {
      std::vector<std::jthread> threads;
      for (unsigned w = 0; w < workers; ++w) {
        threads.emplace_back([&, w] {
          for (std::uint32_t x = 2 + w; x <= kPlainLimit; x += workers) {
            isOne[x] = calc::DivisorSum(static_cast<std::int32_t>(x)) == 1;
          }
        });
      }
    }
    std::vector<std::int32_t> K(kPlainLimit + 1, 1);
    for (std::uint32_t N = 2; N <= kPlainLimit; ++N) K[N] = K[N - 1] + isOne[N];
    return K;
  }();
  return counts;
}

TEST(PlainCount, MatchesTheDivisorSumsAndKnownCounts) {
  EXPECT_EQ(calc::PlainCountPrimes(100000), PlainCounts()[100000]);
  EXPECT_EQ(PlainCounts()[1000000], 78499);
  EXPECT_EQ(calc::PlainCountPrimes(-7), 1);
  EXPECT_EQ(calc::PlainCountPrimes(1), 1);
}

TEST(PlainCount, EndsAtTheLargestNumberWithoutOverflow) {
  // The loop stops at 2147483647 without stepping past it, which a sanitizer would report.
  std::int32_t expected = 0;
  for (std::uint64_t x = 2147483647 - 2000; x <= 2147483647; ++x) {
    expected += calc::DivisorSum(static_cast<std::int32_t>(x)) == 1;
  }
  EXPECT_EQ(calc::PlainCountOnes(2147483647 - 2000, 2147483647), expected);
  EXPECT_EQ(calc::PlainCountOnes(2147483647, 2147483647), 1);
}

class CountPaths : public PerKernelPath {};

INSTANTIATE_TEST_SUITE_P(Paths, CountPaths, testing::ValuesIn(calc::AllKernelPaths()),
                         KernelPathTestName);

TEST_P(CountPaths, EveryWorkerCountMatchesThePlainLoop) {
  // Squares and the numbers beside them, where the root changes; the wheel's period and its
  // multiples; powers of two; random N.
  std::vector<std::uint32_t> table = {
      2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 24, 25, 26, 29, 30, 31, 48, 49, 50, 100, 120, 121, 209, 210,
      211, 255, 256, 257, 419, 420, 421, 1000, 4095, 4096, 44099, 44100, 44101, 65535, 65536, 99991,
      159999, 160000, 160001, 209999, 210000, 500000, 999999, 1000000, 1999395, 1999396, 1999397,
      1999830, 1999999, kPlainLimit,
      // The period of the wheel with its powers and its multiples.
      360359, 360360, 360361, 720719, 720720, 720721, 1081080, 1441440, 1801799, 1801800};
  std::mt19937 random(20261222);
  std::uniform_int_distribution<std::uint32_t> anyN(2, kPlainLimit);
  for (int i = 0; i < 8; ++i) table.push_back(anyN(random));

  const unsigned cpus = calc::AvailableCpus();
  const unsigned workerCounts[] = {1, 2, 3, 7, cpus};
  // The plain C++ path is some twenty times slower, the emulated ones slower still; their share
  // of the table is smaller.
  const bool slow = Path() == KernelPath::kDefault || IsEmulated(Path());
  const std::uint32_t largest = slow ? 600000 : kPlainLimit;
  std::size_t round = 0;
  for (std::uint32_t N : table) {
    if (N > largest) continue;
    const unsigned workers = workerCounts[round++ % std::size(workerCounts)];
    calc::Progress progress;
    const auto K = calc::RunCount(static_cast<std::int32_t>(N), progress, {}, {Path(), workers});
    ASSERT_TRUE(K.has_value());
    EXPECT_EQ(*K, PlainCounts()[N]) << "N = " << N << ", workers = " << workers;
  }
}

TEST_P(CountPaths, OnesNearTheFirstWrapAndAtTheTop) {
  struct Range {
    std::uint32_t first;
    std::uint32_t last;
  };
  for (const Range& range :
       {Range{537213600, 537213600 + 2500}, Range{2147483647 - 2500, 2147483647}}) {
    std::uint32_t expected = 0;
    for (std::uint64_t x = range.first; x <= range.last; ++x) {
      expected += calc::DivisorSum(static_cast<std::int32_t>(x)) == 1;
    }
    EXPECT_EQ(calc::DivisorSumRange(Path(), range.last).CountOnes(range.first, range.last),
              expected)
        << "first = " << range.first;
  }
}

TEST_P(CountPaths, CountOnesTellsItsPaceAndGivesUpWhenAsked) {
  const calc::DivisorSumRange range(Path(), 4200 * 4200);
  int asked = 0;
  EXPECT_EQ(range.CountOnes(2000000, 3000000, [&](std::uint64_t) { return ++asked < 4; }),
            std::nullopt);
  EXPECT_EQ(asked, 4);

  // Never told to stop: the same count, and the trials told of are the work model's. Runs of
  // consecutive numbers, the first runs of the wheel, runs across the root where the grouping
  // changes, runs of several roots, and runs whose dense groups split off their coprimes.
  struct Range {
    std::uint32_t first;
    std::uint32_t last;
  };
  for (const Range& piece : {Range{2, 39999}, Range{30000, 60000}, Range{1020 * 1020, 1030 * 1030},
                             Range{2000000, 2100000}, Range{4100 * 4100, 4100 * 4100 + 200000}}) {
    std::uint64_t told = 0;
    int calls = 0;
    EXPECT_EQ(range.CountOnes(piece.first, piece.last,
                              [&](std::uint64_t made) {
                                told += made;
                                ++calls;
                                return true;
                              }),
              range.CountOnes(piece.first, piece.last));
    const calc::TrialCount trials(piece.last);
    EXPECT_EQ(told, trials.UpTo(piece.last) - trials.UpTo(piece.first - 1))
        << "from " << piece.first;
    EXPECT_GT(calls, 10) << "from " << piece.first;
  }
}

// The trials the probe kernel below was handed: of each member, the c up to its own root.
std::uint64_t handed = 0;

void CountHanded(const calc::TrialList& trials, const calc::MemberSpan& span, std::uint32_t* sums) {
  for (std::uint32_t i = 0; i < span.count; ++i) {
    handed += trials.TotalAt(trials.RootOf(span.x[i]));
    sums[i] = 0;
  }
}

TEST(DivisorSumRange, HandsTheKernelsExactlyTheTrialsOfTheWorkModel) {
  // Across the first root of each grouping, in runs whose dense groups split off their
  // coprimes, and at the top.
  struct Range {
    std::uint32_t first;
    std::uint32_t last;
  };
  std::vector<Range> ranges = {
      {2, 50000}, {4100 * 4100, 4100 * 4100 + 600000}, {2147483647 - 2500000, 2147483647}};
  for (calc::Grouping grouping : calc::kGroupings) {
    const std::uint32_t root = calc::FirstRootOf(grouping);
    ranges.push_back({root * root - 3 * root, root * root + 40 * root});
  }
  const calc::DivisorSumRange range(CountHanded, 2147483647);
  const calc::TrialCount trials(2147483647);
  for (const Range& piece : ranges) {
    handed = 0;
    std::uint64_t told = 0;
    range.CountOnes(piece.first, piece.last, [&](std::uint64_t made) {
      told += made;
      return true;
    });
    const std::uint64_t modelled = trials.UpTo(piece.last) - trials.UpTo(piece.first - 1);
    EXPECT_EQ(handed, modelled) << "from " << piece.first;
    EXPECT_EQ(told, modelled) << "from " << piece.first;
  }
}

TEST(CountPlan, TrialsAndRunsStayWhereTheyAre) {
  // A change that adds trials or cuts the runs otherwise shows here, to be made on purpose:
  // the whole count's trials at 3·10^8 and at the top, and the first runs of each grouping.
  EXPECT_EQ(calc::TrialCount(300000000, 4).UpTo(300000000), 850473301719u);
  EXPECT_EQ(calc::TrialCount(2147483647, 4).UpTo(2147483647), 16062910913395u);
  using Run = calc::DivisorSumRange::Run;
  const std::vector<std::vector<Run>> expected = {
      {{39601, 39999, 199, 1}, {40000, 43263, 200, 8}, {43264, 46655, 208, 8}},
      {{1046529, 1048575, 1023, 1}, {1048576, 1065023, 1024, 8}, {1065024, 1081599, 1032, 8}},
      {{16769025, 16777215, 4095, 1},
       {16777216, 17039359, 4096, 32},
       {17039360, 17297280, 4127, 32}},
      {{67092481, 67108863, 8191, 1},
       {67108864, 67633151, 8192, 32},
       {67633152, 68145024, 8223, 32}},
      {{268402689, 268435455, 16383, 1},
       {268435456, 269484031, 16384, 32},
       {269484032, 270503808, 16415, 32}}};
  for (std::size_t g = 0; g < calc::kGroupingCount; ++g) {
    const std::uint32_t root = calc::FirstRootOf(calc::kGroupings[g]) - 1;
    std::uint32_t x = root * root;
    for (const Run& run : expected[g]) {
      const Run got = calc::DivisorSumRange::RunFrom(x, 2147483647);
      EXPECT_EQ(got, run) << "from " << x << ": " << got.first << "…" << got.last << ", root "
                          << got.root << ", " << got.roots << " roots";
      x = got.last + 1;
    }
  }
  EXPECT_EQ(calc::DivisorSumRange::RunFrom(46340u * 46340, 2147483647),
            (Run{2147395600, 2147483647, 46340, 1}));
}

// What the probe kernel below was handed: each call's roots.
struct ProbedCall {
  std::uint32_t firstRoot;
  std::uint32_t roots;
};
std::vector<ProbedCall> probed;

void ProbeRuns(const calc::TrialList& trials, const calc::MemberSpan& span, std::uint32_t* sums) {
  probed.push_back({trials.firstRoot, trials.roots});
  calc::TrialSums_default(trials, span, sums);
}

TEST(DivisorSumRange, RunsOfTheWheelSpanUpToTheMostRootsARunMay) {
  // At roots 300 to 340 a run of the most roots is shorter than the longest run, so the roots
  // alone cut it: the runs start at 300, 308, 316, … and each spans kFewRunRoots of them.
  probed.clear();
  const calc::DivisorSumRange range(ProbeRuns, 340 * 340);
  const std::vector<std::int32_t> sums = range.Sums(300 * 300, 340 * 340 - 1);
  ASSERT_FALSE(probed.empty());
  std::vector<std::uint32_t> runRoots;
  for (const ProbedCall& call : probed) {
    EXPECT_EQ(call.roots, calc::kFewRunRoots) << "from root " << call.firstRoot;
    if (runRoots.empty() || runRoots.back() != call.firstRoot) runRoots.push_back(call.firstRoot);
  }
  EXPECT_EQ(runRoots.size(), 40 / calc::kFewRunRoots);
  for (std::uint32_t i = 0; i < runRoots.size(); ++i) {
    EXPECT_EQ(runRoots[i], 300 + i * calc::kFewRunRoots);
  }
  for (std::uint32_t x : {300u * 300, 300u * 300 + 1, 331u * 331, 340u * 340 - 1}) {
    EXPECT_EQ(sums[x - 300 * 300], calc::DivisorSum(static_cast<std::int32_t>(x))) << x;
  }
}

TEST(DivisorSumRange, AWheelCountsWorkersShareOnePlanAcrossEveryGrouping) {
  // A range that reaches every grouping, prepared on several threads, its workers each on
  // numbers across the root where one starts.
  const std::uint32_t last = calc::kLongestRunsFromRoot * (calc::kLongestRunsFromRoot + 8);
  calc::Workers workers(8);
  const auto plan = std::make_shared<const calc::CountPlan>(last, workers);
  ASSERT_EQ(plan->Bands().size(), calc::kGroupingCount);
  const calc::DivisorSumRange range(plan, calc::KernelFor(KernelPath::kDefault));
  std::vector<std::uint32_t> ones(8);
  const auto firstOf = [](std::uint32_t w) {
    const std::uint32_t root = calc::FirstRootOf(calc::kGroupings[w % calc::kGroupingCount]);
    return root * root - 3000 + w * 100;
  };
  constexpr std::uint32_t kSpan = 20000;
  std::atomic<std::uint32_t> next{0};
  workers.Run(static_cast<unsigned>(ones.size()), [&] {
    const std::uint32_t w = next++;
    ones[w] = range.CountOnes(firstOf(w), firstOf(w) + kSpan);
  });
  for (std::uint32_t w = 0; w < ones.size(); ++w) {
    EXPECT_EQ(ones[w], static_cast<std::uint32_t>(
                           calc::PlainCountOnes(static_cast<std::int32_t>(firstOf(w)),
                                                static_cast<std::int32_t>(firstOf(w) + kSpan))))
        << "worker " << w;
  }
}

TEST(Workers, RunEachStepOnAsManyThreadsAsAskedThisOneAmongThemStartedOnce) {
  calc::Workers workers(5);
  std::set<std::thread::id> all;
  for (unsigned count : {1u, 2u, 5u, 9u, 3u}) {
    std::mutex lock;
    std::set<std::thread::id> threads;
    unsigned calls = 0;
    workers.Run(count, [&] {
      const std::lock_guard<std::mutex> held(lock);
      threads.insert(std::this_thread::get_id());
      ++calls;
    });
    EXPECT_EQ(calls, std::min(count, 5u)) << count << " asked";
    EXPECT_EQ(threads.size(), calls);
    EXPECT_EQ(threads.count(std::this_thread::get_id()), 1u);
    all.insert(threads.begin(), threads.end());
  }
  // Later steps reuse the threads of earlier ones.
  EXPECT_EQ(all.size(), 5u);
}

// The trials x makes, counted one c at a time by the rule itself: below the root 200, where the
// wheel starts, every c; from there the c of x's group, but for x that none of 17, 19, 23 and
// 29 divides in a group that splits, only the c none of them divides.
std::uint32_t TriedBy(std::uint32_t x) {
  // [group][c]: whether the group's trial set holds c.
  static const std::vector<std::vector<std::uint8_t>> triesC = [] {
    std::vector<std::vector<std::uint8_t>> tries(calc::kWheelGroupCount);
    for (std::uint32_t group = 0; group < calc::kWheelGroupCount; ++group) {
      tries[group].resize(46341);
      for (std::uint32_t c = 2; c <= 46340; ++c) {
        tries[group][c] = calc::IsTried(calc::TrialSetOf(group), c);
      }
    }
    return tries;
  }();
  const std::uint32_t root = calc::TruncatedRoot(x);
  if (root < 200) return root - 1;
  const std::uint32_t group = calc::GroupOf(calc::WheelClassOf(x), root);
  const std::vector<std::uint8_t>& tries = triesC[group];
  // A member of a group that splits skips the c sharing a prime with a table none of whose
  // primes divides the member, by gcd with each table's product.
  const auto coprimeTables = [](std::uint32_t n) {
    std::uint32_t tables = 0;
    for (std::size_t t = 0; t < calc::kCoprimeTables; ++t) {
      std::uint32_t product = 1;
      for (std::size_t i = 0; i < calc::kPrimesPerTable; ++i) {
        product *= calc::kSievedPrimes[t * calc::kPrimesPerTable + i];
      }
      tables |= std::uint32_t{std::gcd(n, product) == 1} << t;
    }
    return tables;
  };
  const std::uint32_t skips =
      calc::SplitsCoprimes(group) ? calc::PartTablesOf(group, coprimeTables(x)) : 0;
  static const std::vector<std::uint8_t> tablesOfC = [&] {
    std::vector<std::uint8_t> tables(46341);
    for (std::uint32_t c = 2; c <= 46340; ++c) {
      tables[c] = static_cast<std::uint8_t>(coprimeTables(c));
    }
    return tables;
  }();
  std::uint32_t tried = 0;
  for (std::uint32_t c = 2; c <= root; ++c) {
    tried += tries[c] && (~tablesOfC[c] & skips) == 0;
  }
  return tried;
}

TEST(TrialCount, SumsTheTrialsEachNumberMakes) {
  // Every x across the wheel's first root, then every 89th up to past the period.
  constexpr std::uint32_t kLast = 370000;
  const calc::TrialCount small(kLast);
  std::uint64_t trials = 0;
  for (std::uint32_t x = 1; x <= kLast; ++x) {
    trials += TriedBy(x);
    if (x <= 45000 || x % 89 == 0 || x == kLast) {
      ASSERT_EQ(small.UpTo(x), trials) << "x = " << x;
    }
  }
  // Number by number at the top and across the squares where the groupings that split start,
  // and those of roots that 29, 17, 31, 37, 41 or 43 divides.
  const calc::TrialCount top(2147483647);
  for (std::uint32_t x = 2147483647 - 300; x <= 2147483646; ++x) {
    ASSERT_EQ(top.UpTo(x + 1) - top.UpTo(x), TriedBy(x + 1)) << "x = " << x + 1;
  }
  for (std::uint32_t root :
       {calc::kLongerRunsFromRoot, calc::kLongerRunsFromRoot + 1, calc::kVeryLongRunsFromRoot,
        4588u, 8410u, 15416u, calc::kLongestRunsFromRoot, 16388u, 43000u, 46324u, 46339u}) {
    for (std::uint32_t x = root * root - 150; x <= root * root + 150; ++x) {
      ASSERT_EQ(top.UpTo(x + 1) - top.UpTo(x), TriedBy(x + 1)) << "x = " << x + 1;
    }
  }
  // The plain loop's count, and the share of it the wheel leaves over the whole range.
  EXPECT_EQ(calc::PlainTrialsUpTo(200000), [] {
    std::uint64_t all = 0;
    for (std::uint32_t x = 1; x <= 200000; ++x) all += calc::TruncatedRoot(x) - 1;
    return all;
  }());
  const double share = static_cast<double>(top.UpTo(2147483647)) /
                       static_cast<double>(calc::PlainTrialsUpTo(2147483647));
  EXPECT_LE(share, 0.245);
  EXPECT_GE(share, 0.22);
}

TEST(TrialCount, CountedOnSeveralThreadsTheSame) {
  // Blocks of roots each start afresh, across every grouping and where each starts.
  const calc::TrialCount one(2147483647);
  const calc::TrialCount several(2147483647, 7);
  for (std::uint32_t root = 1; root <= 46340; root += root < 600 ? 1 : 37) {
    for (std::uint32_t x : {root * root - 1, root * root, root * root + root}) {
      ASSERT_EQ(several.UpTo(x), one.UpTo(x)) << "x = " << x;
    }
  }
  for (calc::Grouping grouping : calc::kGroupings) {
    const std::uint32_t root = calc::FirstRootOf(grouping);
    ASSERT_EQ(several.UpTo(root * root), one.UpTo(root * root)) << "root " << root;
  }
  EXPECT_EQ(several.UpTo(2147483647), one.UpTo(2147483647));
}

TEST(TrialCount, FirstFromFindsTheNumberWhoseTrialsStartThere) {
  // From 5 on every number before y makes a trial, so the trials of y start at UpTo(y − 1) and
  // there alone. Every y up to 2000, then every 97th across the roots 200 and 1024.
  const calc::TrialCount small(2000);
  EXPECT_EQ(small.FirstFrom(0), 2u);
  for (std::uint32_t y = 5; y <= 2000; ++y) {
    ASSERT_EQ(small.FirstFrom(small.UpTo(y - 1)), y) << "y = " << y;
    ASSERT_EQ(small.FirstFrom(small.UpTo(y - 1) + 1), y + 1) << "y = " << y;
  }
  EXPECT_EQ(small.FirstFrom(small.UpTo(2000)), 2001u);
  const calc::TrialCount wide(1100 * 1100);
  for (std::uint32_t y = 195 * 195; y <= 1100 * 1100; y += 97) {
    ASSERT_EQ(wide.FirstFrom(wide.UpTo(y - 1)), y) << "y = " << y;
  }
}

// Walks the chunks of a split: they must cover 2…last once, in order, each of at most `longest`
// trials plus one number's; gives each chunk's trials.
std::vector<std::uint64_t> ChunkTrials(const calc::WorkSplit& split, std::uint64_t longest) {
  std::vector<std::uint64_t> chunks;
  const calc::TrialCount& trials = split.Trials();
  std::uint64_t next = 2;
  for (std::uint64_t i = 0; i < split.Chunks(); ++i) {
    const auto [first, last] = split.Chunk(i);
    EXPECT_EQ(first, next) << "chunk " << i;
    if (first > last) {
      chunks.push_back(0);
      continue;
    }
    chunks.push_back(trials.UpTo(last) - trials.UpTo(first - 1));
    EXPECT_LE(chunks.back(), longest + calc::TruncatedRoot(last)) << "chunk " << i;
    next = std::uint64_t{last} + 1;
  }
  EXPECT_EQ(next, std::uint64_t{trials.Last()} + 1);
  return chunks;
}

TEST(WorkSplit, ChunksOfOneSizeCoverTwoToLastOnceInOrder) {
  for (std::uint32_t last : {2u, 3u, 4u, 1000u, 2000000u, 2147483647u}) {
    const calc::TrialCount trials(last);
    for (std::uint64_t perChunk :
         {std::uint64_t{1}, std::uint64_t{1000}, std::uint64_t{1} << 24, std::uint64_t{1} << 34}) {
      if (trials.UpTo(last) / perChunk > 100000) continue;
      SCOPED_TRACE(testing::Message() << "last = " << last << ", per chunk " << perChunk);
      ChunkTrials(calc::WorkSplit(trials, {perChunk, perChunk, 4}), perChunk);
    }
  }
}

TEST(WorkSplit, ChunksShortenTowardsTheEndSoThatTheWorkersFinishTogether) {
  const calc::TrialCount trials(300000000);
  const std::uint64_t total = trials.UpTo(300000000);
  constexpr unsigned kWorkers = 15;
  const std::uint64_t shortest = total / (kWorkers * 64);
  const std::uint64_t longest = 8 * shortest;
  const calc::WorkSplit split(trials, {shortest, longest, kWorkers});
  const std::vector<std::uint64_t> chunks = ChunkTrials(split, longest);
  ASSERT_GT(chunks.size(), 2 * kWorkers);
  // Chunks end on whole numbers, so each measures within one number's trials of its share.
  const std::uint64_t oneNumber = calc::TruncatedRoot(300000000);
  EXPECT_GE(chunks.front() + oneNumber, longest);
  for (std::size_t i = 1; i < chunks.size(); ++i) {
    ASSERT_LE(chunks[i], chunks[i - 1] + 2 * oneNumber) << "chunk " << i;
  }
  for (std::size_t i = chunks.size() - 2 * kWorkers; i + 1 < chunks.size(); ++i) {
    EXPECT_LE(chunks[i], shortest + oneNumber) << "chunk " << i;
  }
  // A chunk longer than the shortest leaves the workers at least two such chunks each.
  std::uint64_t left = total;
  for (std::size_t i = 0; i < chunks.size(); ++i) {
    if (chunks[i] > shortest + oneNumber) {
      EXPECT_GE(left + (2 * kWorkers + 1) * oneNumber, 2 * kWorkers * chunks[i]) << "chunk " << i;
    }
    left -= chunks[i];
  }
  EXPECT_EQ(left, 0u);
}

TEST(WorkSplit, OneWorkerTakesChunksOfTheLongestRunOfTheLargestNumbers) {
  const calc::TrialCount trials(300000000);
  const std::uint64_t total = trials.UpTo(300000000);
  const std::uint64_t ofTheLargest = total - trials.UpTo(300000000 - calc::kLongestRunLength);
  const calc::ChunkSizes one = calc::ChunkSizesFor(trials, 1);
  EXPECT_EQ(one.longest, ofTheLargest);
  EXPECT_EQ(one.shortest, one.longest);
  // Many workers share out their last trials in chunks of less.
  const calc::ChunkSizes many = calc::ChunkSizesFor(trials, 15);
  EXPECT_EQ(many.longest, ofTheLargest);
  EXPECT_EQ(many.shortest, total / (15 * 64));
  // A small count: one chunk of all its trials.
  const calc::TrialCount small(1000);
  const calc::WorkSplit split(small, calc::ChunkSizesFor(small, 15));
  EXPECT_EQ(split.Chunks(), 1u);
}

TEST(WorkSplit, AvailableCpusFollowsTheAffinityMask) {
  const unsigned cpus = calc::AvailableCpus();
  EXPECT_GE(cpus, 1u);
#if defined(__linux__)
  cpu_set_t saved;
  ASSERT_EQ(sched_getaffinity(0, sizeof saved, &saved), 0);
  cpu_set_t one;
  CPU_ZERO(&one);
  for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu) {
    if (CPU_ISSET(cpu, &saved)) {
      CPU_SET(cpu, &one);
      break;
    }
  }
  ASSERT_EQ(sched_setaffinity(0, sizeof one, &one), 0);
  EXPECT_EQ(calc::AvailableCpus(), 1u);
  ASSERT_EQ(sched_setaffinity(0, sizeof saved, &saved), 0);
  EXPECT_EQ(calc::AvailableCpus(), cpus);
#endif
}

}  // namespace
