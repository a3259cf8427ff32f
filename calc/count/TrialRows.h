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
// that takes its trial. The squares end in one that no root reaches.
class TrialColumn {
 public:
  void Add(const TrialDivisor& d, std::uint32_t square) {
    divisor_.push_back(d);
    if (from_.empty()) from_.push_back(kPastEveryRoot);
    from_.back() = square;
    from_.push_back(kPastEveryRoot);
  }
  TrialRow Row(std::uint32_t skip) const {
    return TrialRow{divisor_.data() + skip, from_.data() + skip};
  }
  std::uint32_t Size() const { return static_cast<std::uint32_t>(divisor_.size()); }
  // Its entries for c = 1, first where there is one: it divides every number and is not tried,
  // but its d serves the shifted c = 2^j.
  std::uint32_t Untried() const { return !from_.empty() && from_[0] == 1 ? kUntriedC : 0; }
  const std::uint32_t* Squares() const { return from_.empty() ? &kPastEveryRoot : from_.data(); }

  // The entries whose c is at most m.
  std::uint32_t UpTo(std::uint32_t m) const;

 private:
  static constexpr std::uint32_t kPastEveryRoot = 0xFFFFFFFFu;  // above 46340²

  std::vector<TrialDivisor> divisor_;
  std::vector<std::uint32_t> from_;  // empty, or the squares and kPastEveryRoot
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
  TrialWalk() = default;  // to be assigned one of the others
  TrialWalk(const TrialColumns& columns, std::uint32_t firstRoot);

  // The c in 2…root by kind, for root ≥ the last one asked (or the first root). Written field
  // by field where they are kept: a copy of one made whole on the stack would stall on loads
  // wider than the stores that made it.
  void At(std::uint32_t root, TrialsByKind& trials) {
    trials.odd = odd_.UpTo(root) - untried_;
    for (std::uint32_t j = 1; j <= kMaxShift; ++j) {
      trials.shifted[j - 1] = j <= shifts_ ? shifted_[j - 1].UpTo(root >> j) : 0;
    }
    trials.rotated = rotated_.from != nullptr ? rotated_.UpTo(root) : 0;
  }
  // Their number, the same as At(root).Total().
  std::uint32_t TotalAt(std::uint32_t root) {
    std::uint32_t total = odd_.UpTo(root) - untried_;
    for (std::uint32_t j = 1; j <= shifts_; ++j) total += shifted_[j - 1].UpTo(root >> j);
    if (rotated_.from != nullptr) total += rotated_.UpTo(root);
    return total;
  }

 private:
  // A column's entries up to a root that only rises.
  struct Cursor {
    const std::uint32_t* from = nullptr;  // the column's squares
    std::uint32_t at = 0;

    void Start(const TrialColumn& column, std::uint32_t m);
    std::uint32_t UpTo(std::uint32_t m) {
      // A root one above the last adds at most one c: taken without a branch. The last square
      // is past every root.
      const std::uint32_t square = m * m;
      at += from[at] <= square;
      while (from[at] <= square) ++at;
      return at;
    }
  };

  std::uint32_t shifts_ = 0;
  std::uint32_t untried_ = 0;
  Cursor odd_;
  Cursor shifted_[kMaxShift];  // [j − 1]: the odd d up to root >> j
  Cursor rotated_;
};

// The rows of a set of columns as a kernel reads them.
RowSet RowsOf(const TrialColumns& columns);

}  // namespace calc
