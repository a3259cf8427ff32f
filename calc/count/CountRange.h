// The divisor sums of a range of numbers, run by run and wheel group by group through one
// kernel, with the rows of c each trial set tries; open to the tests and the benchmark.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "calc/count/GroupMembers.h"
#include "calc/count/KernelPath.h"
#include "calc/count/TrialKernel.h"
#include "calc/count/Wheel.h"

namespace calc {

// Called before each run of a range and each piece of a lane group of a run with the trials
// made since the last call, or fewer (the c of each number up to the run's first root): true to
// go on, false to give the range up.
using RangePace = std::function<bool(std::uint64_t trialsMade)>;

class DivisorSumRange {
 public:
  // Prepares the divisors for every x up to lastX, for the path's kernel or any other, on up
  // to `workers` threads.
  DivisorSumRange(TrialKernel kernel, std::uint32_t lastX, unsigned workers = 1);
  DivisorSumRange(KernelPath path, std::uint32_t lastX, unsigned workers = 1)
      : DivisorSumRange(KernelFor(path), lastX, workers) {}

  // The x in first…last (2 ≤ first, last ≤ the lastX above) whose divisor sum is 1, or
  // nothing if `pace` said so first.
  std::optional<std::uint32_t> CountOnes(std::uint32_t first, std::uint32_t last,
                                         const RangePace& pace) const;
  std::uint32_t CountOnes(std::uint32_t first, std::uint32_t last) const {
    return *CountOnes(first, last, {});
  }

  // DivisorSum(x) for each x in first…last.
  std::vector<std::int32_t> Sums(std::uint32_t first, std::uint32_t last) const;

 private:
  // Numbers first…last whose roots are root … root + roots − 1.
  struct Run {
    std::uint32_t first;
    std::uint32_t last;
    std::uint32_t root;
    std::uint32_t roots;
  };
  class Pacer;
  class GroupCursor;
  struct RunBuffers;

  // The run from x on, of up to the roots its grouping allows, within a range that ends at last.
  static Run RunFrom(std::uint32_t x, std::uint32_t last);

  // Hands consume(count, members, sums) the sums of first…last, run by run, while `pace` lets
  // it; sums[i] is that of members[i], in no set order.
  template <typename Consume>
  bool ForEachRun(std::uint32_t first, std::uint32_t last, const RangePace& pace,
                  Consume consume) const;
  // The run's sums into buffers, each square's root still counted twice; false if the pace
  // gave the range up.
  bool SumRun(const Run& run, GroupCursor& cursor, RunBuffers& buffers, Pacer& pacer) const;
  void SumConsecutive(const Run& run, RunBuffers& buffers, Pacer& pacer) const;
  bool SumByWheelGroup(const Run& run, GroupCursor& cursor, RunBuffers& buffers,
                       Pacer& pacer) const;
  // One group's members, or its coprimes or the rest of it, piece by piece for the pace.
  bool SumGroup(const TrialList& trials, const MemberSpan& members, std::uint32_t* sums,
                Pacer& pacer) const;
  // The trials met the root of a square twice, as c and as x / c.
  static void TakeOffSquareRoots(const Run& run, RunBuffers& buffers);

  // The c that x of the group, or its coprimes (Coprimes.h), try up to the roots
  // firstRoot … firstRoot + roots − 1.
  TrialList TrialsOf(std::uint32_t group, std::uint32_t firstRoot, std::uint32_t roots,
                     bool coprimes) const;

  // Every c up to the root, for a run of consecutive numbers.
  TrialList EveryTrialUpTo(std::uint32_t root) const;

  // [odd part]: whether a group the range reaches tries its rows (TrialColumn below).
  struct RowsUsed {
    std::array<bool, kOddParts> odd;
    std::array<bool, kOddParts> rotated;
    std::array<bool, kOddParts> coprimeOdd;
    std::array<bool, kOddParts> coprimeRotated;
  };
  // The rows of one odd part, from classOfC_.
  void AddRows(std::uint32_t odd, const RowsUsed& used, const std::vector<TrialDivisor>& divisors);

  struct TrialColumn {
    std::vector<TrialDivisor> divisor;
    std::vector<std::uint32_t> from;

    void Add(const TrialDivisor& d, std::uint32_t first) {
      divisor.push_back(d);
      from.push_back(first);
    }
    TrialRow Row(std::uint32_t skip) const {
      return TrialRow{divisor.data() + skip, from.data() + skip};
    }
    // The entries whose c is at most m.
    std::uint32_t UpTo(std::uint32_t m) const;
  };

  // A trial set's c, by its odd part (Wheel.h): the classes with the same odd part try the same
  // odd d, and as many of their multiples 2^j·d as their power of 2 allows.
  TrialKernel kernel_;
  std::array<TrialColumn, kOddParts> odd_;      // d = 1, 3, 5, … that the odd part allows
  std::array<TrialColumn, kOddParts> rotated_;  // 2^j·d, j > kMaxShift, for the sets with 2^3
  // The same for the coprimes of the groups that split: the c no sieved prime divides.
  std::array<TrialColumn, kOddParts> coprimeOdd_;
  std::array<TrialColumn, kOddParts> coprimeRotated_;
  TrialColumn everyEven_;  // for runs of consecutive numbers, rotated
  std::vector<std::uint8_t> classOfC_;
  // [grouping]: the group members of the groupings the range reaches, built before its use.
  std::array<const GroupMembers*, std::size(kGroupings)> groupings_{};
};

}  // namespace calc
