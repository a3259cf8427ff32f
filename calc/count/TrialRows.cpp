/*
 * Places a walk's cursors by binary search at its first root, from where they only step forward,
 * and lends the kernels bare pointers into the columns, which a later Add may invalidate.
 */
#include "calc/count/TrialRows.h"

#include <algorithm>

namespace calc {

std::uint32_t TrialColumn::UpTo(std::uint32_t m) const {
  if (from_.empty()) return 0;
  // The search leaves out the closing sentinel, so the result never exceeds Size(): squares 1, 9,
  // 25 with m = 4 give 2.
  return static_cast<std::uint32_t>(std::upper_bound(from_.begin(), from_.end() - 1, m * m) -
                                    from_.begin());
}

void TrialWalk::Cursor::Start(const TrialColumn& column, std::uint32_t m) {
  from = column.Squares();
  at = column.UpTo(m);
}

TrialWalk::TrialWalk(const TrialColumns& columns, std::uint32_t firstRoot)
    : shifts_(columns.shifts), untried_(columns.odd->Untried()) {
  odd_.Start(*columns.odd, firstRoot);
  // For root 13 and j = 1, the odd d up to 6 are 1, 3, 5, standing for c = 2, 6, 10.
  for (std::uint32_t j = 1; j <= shifts_; ++j) shifted_[j - 1].Start(*columns.odd, firstRoot >> j);
  if (columns.rotated != nullptr) rotated_.Start(*columns.rotated, firstRoot);
}

RowSet RowsOf(const TrialColumns& columns) {
  RowSet rows;
  // Skips as many entries as TrialWalk subtracts from its odd counts, so count and row stay
  // aligned.
  rows.odd = columns.odd->Row(columns.odd->Untried());
  rows.shifted = columns.shifts > 0 ? columns.odd->Row(0) : TrialRow{};
  rows.rotated = columns.rotated != nullptr ? columns.rotated->Row(0) : TrialRow{};
  return rows;
}

}  // namespace calc
