#include "calc/PlainCount.h"

#include "calc/CountPrimes.h"

namespace calc {

std::int32_t PlainCountOnes(std::int32_t first, std::int32_t last) {
  std::int32_t ones = 0;
  std::int32_t x = first;
  // Counting the rounds down lets last = 2147483647 finish without x overflowing: x moves on
  // only while a round is left.
  for (auto rounds = static_cast<std::uint32_t>(last - first) + 1; rounds > 0; --rounds) {
    if (DivisorSum(x) == 1) ++ones;
    if (rounds > 1) ++x;
  }
  return ones;
}

std::int32_t PlainCountPrimes(std::int32_t N) {
  std::int32_t K = 1;
  if (N < 2) return K;
  return K + PlainCountOnes(2, N);
}

}  // namespace calc
