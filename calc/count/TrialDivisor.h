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
};

// Entries for c = 0 … maxRoot, indexed by c; entry 0 is unused, and entry 1 every n passes.
std::vector<TrialDivisor> MakeTrialDivisors(std::uint32_t maxRoot);

// The trial of c = 2d, d odd, made on h = x/2 of an even x: d's constants with the offset of
// c²/2, so that rotr(h·inverse + offset, shift) ≤ limit exactly when c divides x, and is then
// x/c + c. `ofHalf` is the entry of d = c/2.
TrialDivisor HalvedTrialDivisor(const TrialDivisor& ofHalf, std::uint32_t c);

}  // namespace calc
