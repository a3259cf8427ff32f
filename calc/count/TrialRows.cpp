#include "calc/count/TrialRows.h"

#include <algorithm>

namespace calc {

std::uint32_t TrialColumn::UpTo(std::uint32_t m) const {
  return static_cast<std::uint32_t>(std::upper_bound(from_.begin(), from_.end(), m * m) -
                                    from_.begin());
}

void TrialWalk::Cursor::Start(const TrialColumn* of, std::uint32_t m) {
  column = of;
  at = of->UpTo(m);
}

std::uint32_t TrialWalk::Cursor::UpTo(std::uint32_t m) {
  const std::uint32_t square = m * m;
  const std::uint32_t size = column->Size();
  while (at < size && column->SquareAt(at) <= square) ++at;
  return at;
}

TrialWalk::TrialWalk(const TrialColumns& columns, std::uint32_t firstRoot)
    : shifts_(columns.shifts) {
  odd_.Start(columns.odd, firstRoot);
  for (std::uint32_t j = 1; j <= shifts_; ++j) shifted_[j - 1].Start(columns.odd, firstRoot >> j);
  if (columns.rotated != nullptr) rotated_.Start(columns.rotated, firstRoot);
}

TrialsByKind TrialWalk::At(std::uint32_t root) {
  TrialsByKind trials{};
  trials.odd = odd_.UpTo(root) - kUntriedC;
  for (std::uint32_t j = 1; j <= shifts_; ++j)
    trials.shifted[j - 1] = shifted_[j - 1].UpTo(root >> j);
  if (rotated_.column != nullptr) trials.rotated = rotated_.UpTo(root);
  return trials;
}

TrialList ListOf(const TrialColumns& columns, std::uint32_t firstRoot, std::uint32_t roots) {
  TrialList list{columns.odd->Row(kUntriedC),
                 columns.shifts > 0 ? columns.odd->Row(0) : TrialRow{},
                 columns.rotated != nullptr ? columns.rotated->Row(0) : TrialRow{},
                 firstRoot,
                 roots,
                 {}};
  TrialWalk walk(columns, firstRoot);
  for (std::uint32_t k = 0; k < roots; ++k) list.upTo[k] = walk.At(firstRoot + k);
  return list;
}

}  // namespace calc
