// The portable path, still without a hardware divide: a few numbers of one group per c,
// written as plain loops over lanes that a compiler may put in vector registers.
#include <bit>

#include "calc/count/TrialTiles.h"

namespace calc {
inline namespace VORDALIN_KERNEL_BUILD {
namespace {

// Inlined, down to the lanes' own arrays: only there does gcc put them in vector registers.
struct Portable {
  static constexpr std::uint32_t kLanes = 8;
  struct Vector {
    std::uint32_t lane[kLanes];
  };
  struct Tally {};

  static Vector Load(const std::uint32_t* lanes) {
    Vector v;
    for (std::uint32_t j = 0; j < kLanes; ++j) v.lane[j] = lanes[j];
    return v;
  }
  static Vector One() {
    Vector v;
    for (std::uint32_t& lane : v.lane) lane = 1;
    return v;
  }
  template <std::uint32_t kShift>
  static Vector ShiftRight(Vector v) {
    for (std::uint32_t& lane : v.lane) lane >>= kShift;
    return v;
  }
  static void Store(std::uint32_t* sums, const Vector& sum, const Tally&) {
    for (std::uint32_t j = 0; j < kLanes; ++j) sums[j] = sum.lane[j];
  }

  template <int kRegisters, bool kRotated, bool kMasked, std::uint32_t kShift>
  [[gnu::always_inline]] static void Try(const TrialDivisor& d, std::uint32_t from, const Vector* n,
                                         const Vector* x, Vector* sum, Tally&) {
    const std::uint32_t offset = ShiftedOffset(d, kShift);
    for (int r = 0; r < kRegisters; ++r) {
      for (std::uint32_t j = 0; j < kLanes; ++j) {
        std::uint32_t pair = n[r].lane[j] * d.inverse + offset;
        if (kRotated) pair = std::rotr(pair, static_cast<int>(d.shift));
        const bool taking = !kMasked || from <= x[r].lane[j];
        sum[r].lane[j] += taking && pair <= d.limit ? pair : 0;
      }
    }
  }
};

}  // namespace
}  // namespace VORDALIN_KERNEL_BUILD

void TrialSums_default(const TrialList& trials, const MemberSpan& span, std::uint32_t* sums) {
  SumInTiles<Portable, 1>(trials, span, sums);
}

}  // namespace calc
