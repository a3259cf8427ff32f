#include "calc/count/TrialPlan.h"

namespace calc {

TrialsByKind TrialsUpTo(std::uint32_t wheelClass, std::uint32_t root) {
  if (TriesEveryC(root)) {
    return {TriedOddUpTo(kTriesEveryC, root), 0, TriedEvenUpTo(kTriesEveryC, root)};
  }
  const std::uint32_t halved = TriedTwiceOddUpTo(wheelClass, root);
  return {TriedOddUpTo(wheelClass, root), halved, TriedEvenUpTo(wheelClass, root) - halved};
}

}  // namespace calc
