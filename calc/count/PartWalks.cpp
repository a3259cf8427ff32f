#include "calc/count/PartWalks.h"

#include <algorithm>

namespace calc {

PartRows RowsOfPart(const Part& part, Grouping grouping) {
  const std::uint32_t set = TrialSetOf(part.group);
  PartRows rows{OddPartOf(set), TwosOf(set), 0, {}};
  if (!GroupingSplits(grouping)) {
    rows.rows[rows.sets++] = CountPlan::kWholeRows;
    return rows;
  }
  // The c of the sets of tables that share none with the part's coprime tables.
  for (std::uint32_t tables = 0; tables < kCoprimeSets; ++tables) {
    if ((tables & part.coprimeTables) == 0) rows.rows[rows.sets++] = tables;
  }
  return rows;
}

void PartWalks::From(std::uint32_t root) {
  const bool everyC = TriesEveryC(root);
  const Grouping grouping = GroupingOf(root);
  const bool afresh =
      !started_ || root < least_ || everyC != everyC_ || (!everyC && grouping != grouping_);
  started_ = true;
  everyC_ = everyC;
  least_ = root;
  if (!afresh) return;
  if (everyC) {
    every_ = TrialWalk(plan_.EveryC(), root);
    return;
  }
  grouping_ = grouping;
  rowSets_ = CountPlan::RowSetsOf(grouping);
  rows_.assign(kOddParts * rowSets_, Rows{});
  // Each odd part's rows walked only for the shifts its groups here take.
  twosOf_.fill(0);
  const GroupRange groups = GroupsOf(grouping);
  for (std::uint32_t g = groups.first; g < groups.end; ++g) {
    const std::uint32_t set = TrialSetOf(g);
    twosOf_[OddPartOf(set)] = std::max(twosOf_[OddPartOf(set)], TwosOf(set));
  }
  totals_.resize(kOddParts * (kMaxShift + 1));
  totalsFor_.assign(kOddParts, 0);
}

const TrialsByKind* PartWalks::CountsOf(std::uint32_t odd, std::uint32_t rows,
                                        std::uint32_t firstRoot, std::uint32_t roots) {
  const std::uint32_t set = rows == CountPlan::kWholeRows ? 0 : rows;
  Rows& of = rows_[odd * rowSets_ + set];
  if (of.started && of.firstRoot == firstRoot && of.roots >= roots) return of.upTo.data();
  if (!of.started) {
    TrialColumns columns = plan_.ColumnsOf(odd, rows);
    columns.shifts = twosOf_[odd];
    if (columns.shifts != kMaxShift) columns.rotated = nullptr;
    of.walk = TrialWalk(columns, least_);
  }
  of.started = true;
  of.firstRoot = firstRoot;
  of.roots = roots;
  for (std::uint32_t k = 0; k < roots; ++k) of.walk.At(firstRoot + k, of.upTo[k]);
  return of.upTo.data();
}

namespace {

// A set of rows' counts with what a trial set of that power of 2 allows of them, copied field
// by field: the counts may have been stored so just before.
void CopyAllowed(const TrialsByKind& counts, std::uint32_t twos, TrialsByKind& to) {
  to.odd = counts.odd;
  for (std::uint32_t j = 0; j < kMaxShift; ++j) to.shifted[j] = j < twos ? counts.shifted[j] : 0;
  to.rotated = twos == kMaxShift ? counts.rotated : 0;
}

}  // namespace

TrialList PartWalks::TrialsOf(const Part& part, std::uint32_t firstRoot, std::uint32_t roots) {
  const PartRows rows = RowsOfPart(part, grouping_);
  TrialList list;
  list.sets = rows.sets;
  list.firstRoot = firstRoot;
  list.roots = roots;
  for (std::uint32_t s = 0; s < rows.sets; ++s) {
    TrialColumns columns = plan_.ColumnsOf(rows.odd, rows.rows[s]);
    columns.shifts = rows.twos;
    if (rows.twos != kMaxShift) columns.rotated = nullptr;
    list.set[s] = RowsOf(columns);
    const TrialsByKind* counts = CountsOf(rows.odd, rows.rows[s], firstRoot, roots);
    for (std::uint32_t k = 0; k < roots; ++k) CopyAllowed(counts[k], rows.twos, list.upTo[s][k]);
  }
  return list;
}

TrialList PartWalks::EveryTrialUpTo(std::uint32_t root) {
  TrialList list;
  list.set[0] = RowsOf(plan_.EveryC());
  list.firstRoot = root;
  list.roots = 1;
  every_.At(root, list.upTo[0][0]);
  return list;
}

std::uint32_t PartWalks::TotalOf(const Part& part, std::uint32_t root) {
  const std::uint32_t set = TrialSetOf(part.group);
  return TotalsOf(OddPartOf(set), TwosOf(set), root)[part.coprimeTables];
}

const PartWalks::TotalsBySet& PartWalks::TotalsOf(std::uint32_t odd, std::uint32_t twos,
                                                  std::uint32_t root) {
  // Counted for every power of 2 at once, from one walk of each set of rows.
  TotalsBySet* totals = totals_.data() + odd * (kMaxShift + 1);
  if (totalsFor_[odd] == root + 1) return totals[twos];
  totalsFor_[odd] = root + 1;
  if (rowSets_ == 1) {
    // One set of rows, and only parts of no tables.
    const TrialsByKind& counts = *CountsOf(odd, CountPlan::kWholeRows, root, 1);
    std::uint32_t total = counts.odd;
    for (std::uint32_t j = 0; j <= kMaxShift; ++j) {
      if (j > 0) total += counts.shifted[j - 1];
      totals[j][0] = total + (j == kMaxShift ? counts.rotated : 0);
    }
    return totals[twos];
  }
  for (std::uint32_t rows = 0; rows < kCoprimeSets; ++rows) {
    const TrialsByKind& counts = *CountsOf(odd, rows, root, 1);
    std::uint32_t total = counts.odd;
    for (std::uint32_t j = 0; j <= kMaxShift; ++j) {
      if (j > 0) total += counts.shifted[j - 1];
      totals[j][rows] = total + (j == kMaxShift ? counts.rotated : 0);
    }
  }
  for (TotalsBySet* of = totals; of < totals + kMaxShift + 1; ++of) {
    // Each set of rows' c, summed over the sets within each set of tables W; a part of the
    // coprime tables T tries the rows of the tables outside T.
    TotalsBySet within = *of;
    for (std::uint32_t bit = 1; bit < kCoprimeSets; bit <<= 1) {
      for (std::uint32_t tables = 0; tables < kCoprimeSets; ++tables) {
        if ((tables & bit) != 0) within[tables] += within[tables ^ bit];
      }
    }
    for (std::uint32_t tables = 0; tables < kCoprimeSets; ++tables) {
      (*of)[tables] = within[kEveryTable & ~tables];
    }
  }
  return totals[twos];
}

}  // namespace calc
