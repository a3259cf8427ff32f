// The constants that turn "does c divide x?" into a multiply, a rotate and a compare
// (Granlund and Montgomery), computed once per count for every c up to the largest root.
#pragma once

#include <cstdint>
#include <vector>

namespace calc {

// For c = d·2^shift with d odd, any 32-bit n is a multiple of c exactly when
// rotr(n·inverse, shift) ≤ limit, and that rotated value is then n / c. The kernels test
// n = x + c², a multiple of c just when x is, whose quotient x/c + c is the very pair of
// divisors the sum wants; x + c² ≤ 2x stays below 2^32.
struct TrialDivisor {
  std::uint32_t inverse;  // d⁻¹ modulo 2^32
  std::uint32_t limit;    // ⌊(2^32 − 1) / c⌋
  std::uint32_t shift;
  std::uint32_t offset;  // c²·inverse modulo 2^32, so that (x + c²)·inverse = x·inverse + offset
  // The max form of the trial (TrialKernel_avx2.cpp) with b = limit + 1: −b and offset − b,
  // kept here so that a kernel broadcasts them from memory rather than working them out.
  std::uint32_t least;
  std::uint32_t offsetLessB;
};

// Entries for c = 0 … maxRoot, indexed by c; entry 0 is unused, and entry 1 every n passes.
std::vector<TrialDivisor> MakeTrialDivisors(std::uint32_t maxRoot);

// The trial of c = 2^j·d, d odd, made on x >> j of an x that 2^j divides: d's constants with
// the offset of c²/2^j, so that rotr((x >> j)·inverse + offset, shift) ≤ limit exactly when c
// divides x, and is then x/c + c. That offset is 2^j·d, for d's own offset d²·d⁻¹ is d.
constexpr std::uint32_t ShiftedOffset(const TrialDivisor& ofOdd, std::uint32_t j) {
  return ofOdd.offset << j;
}

// What the max form adds to n·inverse for c = 2^kShift·d: the offset less b, which for odd c
// the table holds; a rotated trial adds −b only after its rotate.
template <bool kRotated, std::uint32_t kShift>
constexpr std::uint32_t MaxFormAdd(const TrialDivisor& ofOdd) {
  if constexpr (kRotated) return ofOdd.offset;
  if constexpr (kShift == 0) return ofOdd.offsetLessB;
  return ShiftedOffset(ofOdd, kShift) + ofOdd.least;
}

}  // namespace calc
