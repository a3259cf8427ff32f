// The divisor sums of a range of numbers, run by run, part by part of each wheel group, through
// one kernel, with the trials the count's plan gives each part; open to the tests and the
// benchmark.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "calc/count/CountPlan.h"
#include "calc/count/PartWalks.h"
#include "calc/count/KernelPath.h"
#include "calc/count/RunMembers.h"
#include "calc/count/TrialKernel.h"

namespace calc {

// Called before a range's first trial, then before each run and each piece of a part of a run
// that follows trials made since the last call, with those trials, and once at the end with
// the rest, when its answer no longer counts: true to go on, false to give the range up. The
// trials told of a range add up to the work model's (WorkModel.h).
using RangePace = std::function<bool(std::uint64_t trialsMade)>;

class DivisorSumRange {
 public:
  // The sums of any x up to the plan's last, through the kernel.
  DivisorSumRange(std::shared_ptr<const CountPlan> plan, TrialKernel kernel);
  // With a plan of its own for every x up to lastX, built on up to `workers` threads.
  DivisorSumRange(TrialKernel kernel, std::uint32_t lastX, unsigned workers = 1);
  DivisorSumRange(KernelPath path, std::uint32_t lastX, unsigned workers = 1)
      : DivisorSumRange(KernelFor(path), lastX, workers) {}

  // The x in first…last (2 ≤ first, last ≤ the plan's last) whose divisor sum is 1, or
  // nothing if `pace` said so first.
  std::optional<std::uint32_t> CountOnes(std::uint32_t first, std::uint32_t last,
                                         const RangePace& pace) const;
  std::uint32_t CountOnes(std::uint32_t first, std::uint32_t last) const {
    return *CountOnes(first, last, {});
  }

  // DivisorSum(x) for each x in first…last.
  std::vector<std::int32_t> Sums(std::uint32_t first, std::uint32_t last) const;

  // Numbers first…last whose roots are root … root + roots − 1.
  struct Run {
    std::uint32_t first;
    std::uint32_t last;
    std::uint32_t root;
    std::uint32_t roots;

    bool operator==(const Run&) const = default;
  };
  // The run from x on, of up to the roots its grouping allows, within a range that ends at last.
  static Run RunFrom(std::uint32_t x, std::uint32_t last);

 private:
  class Pacer;

  // Hands consume(count, members, sums) the sums of first…last, run by run, while `pace` lets
  // it; sums[i] is that of members[i], in no set order.
  template <typename Consume>
  bool ForEachRun(std::uint32_t first, std::uint32_t last, const RangePace& pace,
                  Consume consume) const;
  // The run's sums; false if the pace gave the range up.
  bool SumRun(const Run& run, RunMembers& members, PartWalks& walks, std::uint32_t* sums,
              Pacer& pacer) const;
  // One part's members of a run, piece by piece for the pace.
  bool SumPart(const TrialList& trials, const PartMembers& part, std::uint32_t* sums,
               Pacer& pacer) const;

  std::shared_ptr<const CountPlan> plan_;
  TrialKernel kernel_;
};

}  // namespace calc
