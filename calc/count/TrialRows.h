// The c a trial set tries, as rows of ascending c with each one's constants and square, and the
// one count of a row's c up to a root: the kernels are handed the rows and those counts, and the
// work model multiplies the members by the same counts.
#pragma once

#include <cstdint>
#include <vector>

#include "calc/count/TrialDivisor.h"
#include "calc/count/TrialKernel.h"
#include "calc/count/TrialPlan.h"

namespace calc {

// One kind of c of a trial set, ascending, each with its constants and c², the least number
// that takes its trial.
class TrialColumn {
 public:
  void Add(const TrialDivisor& d, std::uint32_t square) {
    divisor_.push_back(d);
    from_.push_back(square);
  }
  TrialRow Row(std::uint32_t skip) const {
    return TrialRow{divisor_.data() + skip, from_.data() + skip};
  }
  std::uint32_t Size() const { return static_cast<std::uint32_t>(from_.size()); }
  std::uint32_t SquareAt(std::uint32_t i) const { return from_[i]; }

  // The entries whose c is at most m.
  std::uint32_t UpTo(std::uint32_t m) const;

 private:
  std::vector<TrialDivisor> divisor_;
  std::vector<std::uint32_t> from_;
};

// The rows of a trial set: its odd c from c = 1, whose odd d also serve its shifted c = 2^j·d
// for j ≤ shifts, and its rotated even c, if any.
struct TrialColumns {
  const TrialColumn* odd;
  const TrialColumn* rotated;
  std::uint32_t shifts;
};

// Counts a trial set's c up to one root after another, the roots ascending.
class TrialWalk {
 public:
  TrialWalk(const TrialColumns& columns, std::uint32_t firstRoot);

  // The c in 2…root by kind, for root ≥ the last one asked (or the first root).
  TrialsByKind At(std::uint32_t root);

 private:
  // A column's entries up to a root that only rises.
  struct Cursor {
    const TrialColumn* column = nullptr;
    std::uint32_t at = 0;

    void Start(const TrialColumn* of, std::uint32_t m);
    std::uint32_t UpTo(std::uint32_t m);
  };

  std::uint32_t shifts_;
  Cursor odd_;
  Cursor shifted_[kMaxShift];  // [j − 1]: the odd d up to root >> j
  Cursor rotated_;
};

// The rows and the counts for each root of a run: what the kernel is handed.
TrialList ListOf(const TrialColumns& columns, std::uint32_t firstRoot, std::uint32_t roots);

}  // namespace calc
