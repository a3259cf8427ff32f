// The software extended type held against the x87 hardware type bit for bit: every operation
// over millions of seeded random and edge operands, and the two shares of every K and N path.
#include "calc/SoftExtended.h"

#include <gtest/gtest.h>

#include <array>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <limits>
#include <random>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "calc/Extended.h"
#include "calc/FormatGeneral15.h"

namespace {

using calc::SoftExtended;

// The integer bit, which x87 stores explicitly: it is set in normals, infinities and NaNs and
// clear in subnormals and zero. It doubles as the sign bit of a quadruple's high word further
// down.
constexpr std::uint64_t kTop = 1ull << 63;
// Tells a quiet NaN from a signalling one; the 62 bits below it are the payload.
constexpr std::uint64_t kQuiet = 1ull << 62;
constexpr int kBias = SoftExtended::kBias;
// The largest exponent field of a finite number; 0x7FFF is left to infinity and the NaNs.
constexpr int kMaxFinite = 0x7FFE;

// False where long double has 53 or 113 significant bits; the fixtures below then skip, and only
// the tests without a fixture can still run.
constexpr bool kHardwareExtended = LDBL_MANT_DIG == 64;

// Packs the sign above the 15-bit exponent field without normalising anything. The caller must
// keep biased within 0 to 0x7FFF, or it spills into the sign, and must match the integer bit to
// the exponent.
SoftExtended Bits(bool negative, int biased, std::uint64_t significand) {
  return SoftExtended::FromBits(static_cast<std::uint16_t>((negative ? 0x8000 : 0) | biased),
                                significand);
}

// The x87 memory layout: the significand, then sign and exponent.
long double ToHardware(SoftExtended v) {
  // Only ten bytes carry the value; the zeros give the padding a fixed content. Copying bytes
  // rather than converting keeps NaN payloads and leaves the converting constructor out of these
  // comparisons.
  unsigned char bytes[16] = {};
  const std::uint64_t significand = v.Significand();
  const std::uint16_t signAndExponent = v.SignAndExponent();
  std::memcpy(bytes, &significand, 8);
  std::memcpy(bytes + 8, &signAndExponent, 2);
  long double h = 0;
  // A long double takes 12 bytes on 32-bit x86 and 16 on 64-bit, so the smaller size is copied to
  // stay within both objects.
  std::memcpy(&h, bytes, sizeof h < 16 ? sizeof h : 16);
  return h;
}

// The inverse of ToHardware: it picks out the ten bytes that hold the value, so differing padding
// can't cause a mismatch.
SoftExtended FromHardware(long double h) {
  unsigned char bytes[16] = {};
  std::memcpy(bytes, &h, sizeof h < 16 ? sizeof h : 16);
  std::uint64_t significand = 0;
  std::uint16_t signAndExponent = 0;
  std::memcpy(&significand, bytes, 8);
  std::memcpy(&signAndExponent, bytes + 8, 2);
  return SoftExtended::FromBits(signAndExponent, significand);
}

// Prints 1 as 3FFF:8000000000000000. The 21 characters and the terminator fit the buffer.
std::string Hex(SoftExtended v) {
  char text[32];
  std::snprintf(text, sizeof text, "%04X:%016llX", static_cast<unsigned>(v.SignAndExponent()),
                static_cast<unsigned long long>(v.Significand()));
  return text;
}

// Stricter than ==, which takes −0 for +0 and finds a NaN unequal to itself. Here the sign of a
// zero and the sign and payload of a NaN must match too.
bool SameBits(SoftExtended a, SoftExtended b) {
  return a.SignAndExponent() == b.SignAndExponent() && a.Significand() == b.Significand();
}

// Seeded operands: mostly canonical values spread over every exponent, weighted towards
// the program's magnitudes, the limits of the range, short significands (exact results and
// ties) and special values.
class Operands {
 public:
  // The fixed seed makes a failure repeatable. Each draw advances the one generator, so adding or
  // reordering draws changes the operands that follow.
  explicit Operands(std::uint64_t seed) : random_(seed) {}

  int Uniform(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random_); }
  std::uint64_t Word() { return random_(); }

  // A significand with its integer bit and a random number of significant bits.
  std::uint64_t Significand() {
    const int bits = Uniform(0, 2) == 0 ? 64 : Uniform(1, 64);
    // With bits = 3 the mask keeps the top three bits and clears 61. At least one bit is kept
    // because a shift by 64 would be undefined.
    return (Word() | kTop) & (~0ull << (64 - bits));
  }

  // Out of 16 draws on average, one is a special value, one an integer, four lie anywhere in the
  // normal range, four within 70 binary orders of 1, two at the bottom, two at the top and two
  // close to 1.
  SoftExtended Next() {
    const int kind = Uniform(0, 15);
    if (kind == 0) return Special();
    if (kind == 1) return Integer();
    const bool negative = (Word() & 1) != 0;
    const int biased = kind < 6    ? Uniform(1, kMaxFinite)
                       : kind < 10 ? kBias + Uniform(-70, 70)
                       : kind < 12 ? Uniform(0, 70)
                       : kind < 14 ? Uniform(kMaxFinite - 70, kMaxFinite)
                                   : kBias + Uniform(-3, 3);
    std::uint64_t significand = Significand();
    // Exponent field 0 needs a clear integer bit, so the shift is at least 1. It is at most 63, so
    // the leading bit survives and the result is never zero: kTop >> 63 is 1, the smallest
    // subnormal.
    if (biased == 0) significand >>= Uniform(1, 63);  // subnormal
    return Bits(negative, biased, significand);
  }

  // Two operands, a quarter of them placed so that the exact product (or quotient) lies
  // near the bottom of the subnormals, the smallest normal or the overflow threshold, a few
  // of them the same up to the sign.
  std::pair<SoftExtended, SoftExtended> Pair(bool quotient) {
    const SoftExtended a = Next();
    SoftExtended b = Next();
    // Equal magnitudes give quotients of ±1 and comparisons that hinge on the sign alone. The
    // placing below may still replace this b.
    if (Uniform(0, 15) == 0)
      b = Bits(Uniform(0, 1) == 0, a.SignAndExponent() & 0x7FFF, a.Significand());
    // Zero, infinity and NaN have no exponent to aim with, so such pairs stay as drawn.
    if (Uniform(0, 3) == 0 && IsFiniteNonZero(a) && IsFiniteNonZero(b)) {
      // The exponent wanted for the result: −16448 to −16380, around the smallest subnormal
      // 2^−16445 and the smallest normal 2^−16382, or 16381 to 16384, around the largest finite
      // exponent 16383.
      const int target =
          Uniform(0, 1) == 0 ? Uniform(-16382 - 66, -16382 + 2) : Uniform(16383 - 2, 16383 + 1);
      const int ea = calc::BinaryExponent(a);
      // Exponents add in a product and subtract in a quotient. For ea = −10000 and target −16440,
      // b gets −6440 for a product and 6440 for a quotient. The significands can still shift the
      // result by one.
      const int eb = quotient ? ea - target : target - ea;
      // Only an exponent that a normal number can hold is used; ea = 10000 with target −16400
      // would need −26400, so b stays as drawn.
      if (eb >= -16382 && eb <= 16383) {
        // b may have been subnormal; with a normal exponent its integer bit must be set.
        b = Bits(b.SignAndExponent() >= 0x8000, eb + kBias, b.Significand() | kTop);
      }
    }
    return {a, b};
  }

  // Values around integers, halves and the 2^63 boundary, for the rounding to an integer.
  SoftExtended NearInteger() {
    // Magnitudes run from 1/8 to just under 2^66. From exponent 63 on, no fraction bits are left
    // to round, while short significands at lower exponents give exact integers and ties.
    return Bits((Word() & 1) != 0, kBias + Uniform(-3, 65), Significand());
  }

  SoftExtended Special() {
    // May come out as 0. A signalling NaN can't use that, since 0x7FFF with only the integer bit
    // set is infinity, so the table puts 1 in its place.
    const std::uint64_t payload = Word() & (kQuiet - 1);
    const SoftExtended specials[] = {
        Bits(false, 0, 0),
        Bits(false, 0x7FFF, kTop),                                 // infinity
        Bits(true, 0x7FFF, kTop | kQuiet),                         // the default NaN
        Bits(false, 0x7FFF, kTop | kQuiet | payload),              // a quiet NaN
        Bits(false, 0x7FFF, kTop | (payload == 0 ? 1 : payload)),  // a signalling NaN
        Bits(false, 1, kTop),                                      // the smallest normal
        Bits(false, kMaxFinite, ~0ull),                            // the largest finite value
        Bits(false, 0, 1),                                         // the smallest subnormal
        Bits(false, 0, kTop - 1),                                  // the largest subnormal
        Bits(false, kBias, kTop),                                  // 1
    };
    const SoftExtended v = specials[Uniform(0, static_cast<int>(std::size(specials)) - 1)];
    // The sign is drawn afresh and the table's own is masked off, so each entry turns up with both
    // signs, the default NaN included.
    return Bits(Uniform(0, 1) == 0, v.SignAndExponent() & 0x7FFF, v.Significand());
  }

  SoftExtended Integer() {
    switch (Uniform(0, 4)) {
      case 0:
        return static_cast<std::int32_t>(Word());
      case 1:
        // The random shift spreads the values over all bit lengths; unshifted words would nearly
        // all lie close to the top of the range.
        return Word() >> Uniform(0, 63);
      case 2:
        // The right shift keeps the sign, so negative values shrink towards −1 and not to 0.
        return static_cast<std::int64_t>(Word()) >> Uniform(0, 63);
      case 3:
        return 1ull << Uniform(0, 63);
      default: {
        std::uint64_t power = 1;
        // 10^19 is the largest power of ten that fits 64 bits; a twentieth factor would wrap.
        for (int k = Uniform(0, 19); k > 0; --k) power *= 10;
        return power;
      }
    }
  }

  // The comparison with 0 also holds for −0, so both zeros are turned away before Pair asks for an
  // exponent.
  static bool IsFiniteNonZero(SoftExtended v) {
    return !calc::IsNaN(v) && !calc::IsInfinite(v) && !(v == 0);
  }

 private:
  std::mt19937_64 random_;
};

struct KnownCase {
  const char* operation;
  SoftExtended result;
  std::uint16_t signAndExponent;
  std::uint64_t significand;
};

// Results read off the x87 unit once; they hold wherever there is no hardware to compare with.
TEST(SoftExtended, GivesTheX87ResultsOfKnownCases) {
  const SoftExtended smallestSubnormal = Bits(false, 0, 1);
  // 10^27 is 2^27 · 5^27, and 5^27 fits 64 bits, so this is exact. 5^28 needs 66 bits, so the
  // 10^28 case below is a rounded one.
  const SoftExtended ten27 = SoftExtended(1'000'000'000'000'000'000) * 1'000'000'000;
  // The tie into the smallest normal: ~0 halved is 2^63 − 1/2 units of the last place, which goes
  // to the even 2^63, so the integer bit appears and the exponent field must be 1. Likewise 3/2
  // units become 2 and 1/2 becomes 0.
  const KnownCase cases[] = {
      {"1 / 3", SoftExtended(1) / 3, 0x3FFD, 0xAAAAAAAAAAAAAAAB},
      {"759 / 5782", SoftExtended(759) / 5782, 0x3FFC, 0x866B802200E2B092},
      {"759 / 5782 * 100", SoftExtended(759) / 5782 * 100, 0x4002, 0xD207F835216233E4},
      {"10^27", ten27, 0x4058, 0xCECB8F27F4200F3A},
      {"10^28", ten27 * 10, 0x405C, 0x813F3978F8940984},
      {"sqrt 2", calc::SquareRoot(SoftExtended(2)), 0x3FFF, 0xB504F333F9DE6484},
      {"sqrt of the smallest subnormal", calc::SquareRoot(smallestSubnormal), 0x1FE0,
       0xB504F333F9DE6484},
      {"largest finite * 2", Bits(false, kMaxFinite, ~0ull) * 2, 0x7FFF, kTop},
      {"0 / 0", SoftExtended(0) / 0, 0xFFFF, kTop | kQuiet},
      {"-0 from a negative underflow", SoftExtended(-1) * smallestSubnormal / 4, 0x8000, 0},
      {"a tie into the smallest normal", Bits(false, 1, ~0ull) / 2, 0x0001, kTop},
      {"a tie between subnormals, to even", smallestSubnormal * 3 / 2, 0x0000, 2},
      {"half the smallest subnormal, to even", smallestSubnormal / 2, 0x0000, 0},
      {"round 2.5", calc::RoundToEven(SoftExtended(5) / 2), 0x4000, kTop},
      {"round 3.5", calc::RoundToEven(SoftExtended(7) / 2), 0x4001, kTop},
      {"round -0.5", calc::RoundToEven(SoftExtended(-1) / 2), 0x8000, 0},
  };
  for (const auto& c : cases) {
    EXPECT_TRUE(SameBits(c.result, SoftExtended::FromBits(c.signAndExponent, c.significand)))
        << c.operation << ": " << Hex(c.result);
  }
  // The exponent follows the leading bit, not the stored field: −16382 for the subnormal range,
  // less 63 places.
  EXPECT_EQ(calc::BinaryExponent(smallestSubnormal), -16445);
  // 2^64 − 1 fills the whole significand and lies above the signed range, so it has to stay
  // unsigned both ways.
  EXPECT_EQ(calc::ToUint64(SoftExtended(~0ull)), ~0ull);
  // Fifteen significant digits with the given decimal separator. The texts end in 7 and 6 although
  // one value is a hundred times the other, so neither can be had from the other by moving the
  // comma.
  EXPECT_EQ(calc::FormatGeneral15(SoftExtended(759) / 5782 * 100, U','), "13,1269456935317");
  EXPECT_EQ(calc::FormatGeneral15(SoftExtended(759) / 5782, U','), "0,131269456935316");
}

// Where long double is IEEE quadruple (aarch64 Linux) it has the same exponent range and a
// longer significand: each value rounds once, to nearest with ties to even.
TEST(SoftExtended, RoundsAQuadrupleLongDoubleOnce) {
  if (LDBL_MANT_DIG != 113) GTEST_SKIP() << "long double is not IEEE quadruple here";
  // A quadruple has 112 fraction bits and the extended type 63, which leaves 49 to round away.
  constexpr std::uint64_t kDropped = (1ull << 49) - 1;  // the fraction bits that do not fit
  constexpr std::uint64_t kHalf = 1ull << 48;
  Operands operands(20261222);
  int failures = 0;
  for (int i = 0; i < 300'000 && failures < 10; ++i) {
    const bool negative = (operands.Word() & 1) != 0;
    const int kind = operands.Uniform(0, 3);
    // Half of the draws sit at the two ends of the exponent range, zero and subnormals included;
    // the rest spread over all of it.
    int biased = kind == 0   ? operands.Uniform(0, 2)
                 : kind == 1 ? operands.Uniform(kMaxFinite - 1, kMaxFinite)
                             : operands.Uniform(0, kMaxFinite);
    const std::uint64_t fractionHigh = operands.Word() >> 16;  // 48 bits
    // Aims at the rounding decision: nothing dropped, exactly half, one unit to either side of
    // half, or random bits.
    const std::uint64_t tail = std::array<std::uint64_t, 5>{
        0, kHalf, kHalf - 1, kHalf + 1, operands.Word()}[operands.Uniform(0, 4)];
    const std::uint64_t fractionLow = (operands.Word() & ~kDropped) | (tail & kDropped);
    // The low word comes first in memory. The high word holds the sign, 15 exponent bits and the
    // upper 48 fraction bits.
    const std::uint64_t words[2] = {
        fractionLow, (negative ? kTop : 0) | std::uint64_t(biased) << 48 | fractionHigh};
    long double value = 0;
    std::memcpy(&value, words, sizeof words);

    // The integer bit, only implied in a quadruple, is made explicit. The 48 high fraction bits go
    // to bits 62 to 15 and the top 15 of the low word fill the rest.
    std::uint64_t kept = (biased != 0 ? kTop : 0) | fractionHigh << 15 | fractionLow >> 49;
    const std::uint64_t dropped = fractionLow & kDropped;
    if (dropped > kHalf || (dropped == kHalf && (kept & 1) != 0)) {
      // An all-ones significand wraps to 0 on the carry and becomes kTop one exponent higher. A
      // subnormal that carries into the integer bit becomes the smallest normal, so its field goes
      // from 0 to 1.
      if (++kept == 0) {
        kept = kTop;
        ++biased;
      } else if (biased == 0 && kept == kTop) {
        biased = 1;
      }
    }
    if (biased > kMaxFinite) kept = kTop;
    const SoftExtended expected = Bits(negative, biased, kept);
    const SoftExtended converted(value);
    // The increment sits behind && so that it runs only on a mismatch; its value is never 0 there,
    // so the failure is reported.
    if (!SameBits(converted, expected) && ++failures) {
      ADD_FAILURE() << std::hex << words[1] << ":" << words[0] << " gave " << Hex(converted)
                    << ", expected " << Hex(expected);
    }
  }
}

// Counts comparisons and reports the first mismatches with their operands.
class SoftAgainstHardware : public ::testing::Test {
 protected:
  // A skip during set-up keeps the test body from running.
  void SetUp() override {
    if (!kHardwareExtended) GTEST_SKIP() << "long double is not the x87 extended type here";
  }
  void TearDown() override { RecordProperty("compared", std::to_string(compared_)); }

  // what() names the case; it is only built for a mismatch.
  template <typename What>
  void Check(bool same, What what) {
    ++compared_;
    // Mismatches past the tenth are counted but not printed, so one broken operation doesn't flood
    // the log.
    if (!same && ++failures_ <= 10) ADD_FAILURE() << what();
  }
  template <typename What>
  void CheckBits(SoftExtended soft, long double hard, What what) {
    const SoftExtended expected = FromHardware(hard);
    Check(SameBits(soft, expected),
          [&] { return what() + ": soft " + Hex(soft) + ", hardware " + Hex(expected); });
  }

  // Each test gets a new fixture and so starts from the same seed, whichever tests ran before it.
  Operands operands_{20261222};
  long compared_ = 0;
  int failures_ = 0;
};

TEST_F(SoftAgainstHardware, Multiply) {
  for (int i = 0; i < 3'000'000; ++i) {
    const auto [first, second] = operands_.Pair(false);
    const SoftExtended a = first;  // named copies: lambdas can't capture bindings in C++20
    const SoftExtended b = second;
    CheckBits(a * b, ToHardware(a) * ToHardware(b), [&] { return Hex(a) + " * " + Hex(b); });
  }
}

TEST_F(SoftAgainstHardware, Divide) {
  for (int i = 0; i < 2'000'000; ++i) {
    // Passing true aims the quotient, not the product, at the limits of the range.
    const auto [first, second] = operands_.Pair(true);
    const SoftExtended a = first;
    const SoftExtended b = second;
    CheckBits(a / b, ToHardware(a) / ToHardware(b), [&] { return Hex(a) + " / " + Hex(b); });
  }
}

// Every rounding position of the subnormal range, the step into the normals and the overflow
// threshold, through exact powers of two and significands that make ties.
TEST_F(SoftAgainstHardware, ScalingAcrossTheLimitsOfTheRange) {
  // Odd significands tie when one bit is lost: halving kTop | 1 at the smallest normal exponent
  // leaves 2^62 + 1/2, which goes down to even, and kTop | 3 leaves 2^62 + 3/2, which goes up. All
  // ones makes the rounding carry.
  const std::uint64_t significands[] = {kTop,
                                        kTop | 1,
                                        kTop | 3,
                                        kTop | 2,
                                        3ull << 62,
                                        (3ull << 62) | 1,
                                        ~0ull,
                                        ~0ull - 1,
                                        kTop | (1ull << 32),
                                        0xAAAA'AAAA'AAAA'AAAA,
                                        0xFFFF'FFFF'0000'0000};
  for (const std::uint64_t significand : significands) {
    for (const bool negative : {false, true}) {
      // With low = 3 the smallest significand falls to half a unit only at k = 66, so 70 goes past
      // the point where everything is shifted out.
      for (int k = 0; k <= 70; ++k) {
        const SoftExtended down = Bits(false, kBias - k, kTop);
        const SoftExtended up = Bits(false, kBias + k, kTop);
        for (int low = 1; low <= 3; ++low) {
          const SoftExtended small = Bits(negative, low, significand);
          CheckBits(small * down, ToHardware(small) * ToHardware(down),
                    [&] { return Hex(small) + " * " + Hex(down); });
          // Dividing by 2^k is the same scaling as multiplying by 2^−k, so both operators meet the
          // same ties.
          CheckBits(small / up, ToHardware(small) / ToHardware(up),
                    [&] { return Hex(small) + " / " + Hex(up); });
          const SoftExtended large = Bits(negative, kMaxFinite + 1 - low, significand);
          CheckBits(large * up, ToHardware(large) * ToHardware(up),
                    [&] { return Hex(large) + " * " + Hex(up); });
          CheckBits(large / down, ToHardware(large) / ToHardware(down),
                    [&] { return Hex(large) + " / " + Hex(down); });
        }
      }
    }
  }
}

TEST_F(SoftAgainstHardware, SquareRoot) {
  for (int i = 0; i < 1'000'000; ++i) {
    const SoftExtended a = operands_.Next();
    // Next also yields negative values, −0 and NaNs, so the results for those are compared bit for
    // bit as well.
    CheckBits(calc::SquareRoot(a), std::sqrt(ToHardware(a)), [&] { return "sqrt " + Hex(a); });
  }
}

TEST_F(SoftAgainstHardware, TruncatedRootAroundEverySquareAndAtRandom) {
  auto check = [this](std::uint32_t x) {
    const std::uint32_t soft = calc::TruncatedRootIn<SoftExtended>(x);
    const std::uint32_t hard = calc::TruncatedRootIn<long double>(x);
    // Three roots must agree, but the message shows only two; if those are equal, TruncatedRoot is
    // the one that differs.
    Check(soft == hard && calc::TruncatedRoot(x) == hard, [&] {
      return "root of " + std::to_string(x) + ": soft " + std::to_string(soft) + ", hardware " +
             std::to_string(hard);
    });
  };
  for (std::uint64_t r = 0; r <= 65536; ++r) {
    // The truncated root steps up exactly at r², so an error of one unit shows here. For r = 0 the
    // first value wraps to 2^64 − 1 and is filtered out; for r = 65536 only r² − 1, the largest
    // 32-bit number, remains.
    for (std::uint64_t x : {r * r - 1, r * r, r * r + 1}) {
      if (x <= 0xFFFF'FFFF) check(static_cast<std::uint32_t>(x));
    }
  }
  for (int i = 0; i < 1'000'000; ++i) check(static_cast<std::uint32_t>(operands_.Word()));
}

TEST_F(SoftAgainstHardware, RoundToEvenAndIntegerPart) {
  for (int i = 0; i < 2'000'000; ++i) {
    const SoftExtended a = i % 2 == 0 ? operands_.NearInteger() : operands_.Next();
    // nearbyint follows the current rounding mode, which is to nearest with ties to even unless
    // changed.
    CheckBits(calc::RoundToEven(a), std::nearbyint(ToHardware(a)),
              [&] { return "round " + Hex(a); });
    const SoftExtended m = calc::Magnitude(a);
    // The bound is 2^64, built by doubling because no 64-bit integer holds it. Casting a larger or
    // negative value would be undefined; a NaN fails the comparison and is left out too.
    if (m < SoftExtended(kTop) * 2) {
      const std::uint64_t hard = static_cast<std::uint64_t>(ToHardware(m));
      Check(calc::ToUint64(m) == hard,
            [&] { return "integer part of " + Hex(m) + ": hardware " + std::to_string(hard); });
    }
  }
}

TEST_F(SoftAgainstHardware, ExponentClassesAndMagnitude) {
  for (int i = 0; i < 2'000'000; ++i) {
    const SoftExtended a = operands_.Next();
    const long double h = ToHardware(a);
    // Zeros, infinities and NaNs are among the operands, so BinaryExponent has to return the same
    // special values as ilogb.
    Check(calc::BinaryExponent(a) == std::ilogb(h), [&] { return "exponent of " + Hex(a); });
    Check(calc::IsNaN(a) == std::isnan(h) && calc::IsInfinite(a) == std::isinf(h),
          [&] { return "class of " + Hex(a); });
    CheckBits(calc::Magnitude(a), std::fabs(h), [&] { return "magnitude of " + Hex(a); });
  }
  CheckBits(calc::kSoftSmallestNormal, LDBL_MIN, [] { return std::string("smallest normal"); });
}

TEST_F(SoftAgainstHardware, Comparisons) {
  for (int i = 0; i < 2'000'000; ++i) {
    const auto [first, second] = operands_.Pair(false);
    const SoftExtended a = first;
    SoftExtended b = second;
    // A quarter of the pairs are identical and a quarter differ only in sign, which covers −0
    // against +0 and a NaN against itself.
    if (i % 4 == 1) b = a;
    if (i % 4 == 2)
      b = Bits(a.SignAndExponent() < 0x8000, a.SignAndExponent() & 0x7FFF, a.Significand());
    const long double x = ToHardware(a);
    const long double y = ToHardware(b);
    // Each operator is checked by itself, because with a NaN a < b and a >= b are both false.
    Check((a < b) == (x < y) && (a <= b) == (x <= y) && (a > b) == (x > y) &&
              (a >= b) == (x >= y) && (a == b) == (x == y) && (a != b) == (x != y),
          [&] { return "compare " + Hex(a) + " with " + Hex(b); });
  }
}

TEST_F(SoftAgainstHardware, ConversionsIn) {
  for (int i = 0; i < 1'000'000; ++i) {
    const std::uint64_t w = operands_.Word() >> operands_.Uniform(0, 63);
    const auto i32 = static_cast<std::int32_t>(w);
    const auto i64 = static_cast<std::int64_t>(operands_.Word()) >> operands_.Uniform(0, 63);
    CheckBits(SoftExtended(w), static_cast<long double>(w),
              [&] { return "from " + std::to_string(w); });
    CheckBits(SoftExtended(i32), static_cast<long double>(i32),
              [&] { return "from " + std::to_string(i32); });
    CheckBits(SoftExtended(i64), static_cast<long double>(i64),
              [&] { return "from " + std::to_string(i64); });
    // From long double: exact here, so the same bits, except that NaN payloads are not kept.
    const SoftExtended a = operands_.Next();
    const SoftExtended back(ToHardware(a));
    Check(calc::IsNaN(a) ? calc::IsNaN(back) : SameBits(back, a),
          [&] { return "from long double " + Hex(a); });
  }
  // The magnitude 2^63 doesn't fit a signed 64-bit integer, so negating before conversion would
  // overflow; random draws would hardly ever hit this value.
  CheckBits(SoftExtended(std::numeric_limits<std::int64_t>::min()),
            static_cast<long double>(std::numeric_limits<std::int64_t>::min()),
            [] { return std::string("from -2^63"); });
}

// K ÷ N and (K ÷ N) × 100 as the result lines compute them, in both types: the same bits
// and the same text.
class SharesAgainstHardware : public SoftAgainstHardware {
 protected:
  void SetUp() override {
    SoftAgainstHardware::SetUp();
    // In such a build the text comparison would hold the software type against itself.
    if (!std::is_same_v<calc::Extended, long double>) {
      GTEST_SKIP() << "long double itself is formatted through the software type in this build";
    }
  }
  // N must not be 0. The percentage is taken from the already rounded share, so it carries two
  // roundings and can differ from 100 · K / N rounded once.
  void CheckShares(std::int32_t K, std::int32_t N) {
    const SoftExtended share = SoftExtended(K) / SoftExtended(N);
    const long double hardShare = static_cast<long double>(K) / static_cast<long double>(N);
    auto what = [K, N](const char* line) {
      return std::string(line) + " for K = " + std::to_string(K) + ", N = " + std::to_string(N);
    };
    CheckBits(share, hardShare, [&] { return what("share"); });
    CheckBits(share * 100, hardShare * 100, [&] { return what("percentage"); });
    Check(calc::FormatGeneral15(share, U',') == calc::FormatGeneral15(hardShare, U','),
          [&] { return what("share text"); });
    Check(calc::FormatGeneral15(share * 100, U',') == calc::FormatGeneral15(hardShare * 100, U','),
          [&] { return what("percentage text"); });
  }
};

// 1 counted as prime, so K = π(N) + 1 for N ≥ 1.
std::vector<std::int32_t> CountsUpTo(std::int32_t limit) {
  std::vector<bool> composite(static_cast<std::size_t>(limit) + 1);
  std::vector<std::int32_t> count(static_cast<std::size_t>(limit) + 1, 1);
  for (std::int32_t x = 2; x <= limit; ++x) {
    // composite[x] is final by now, since any smaller prime factor has already marked x. The
    // counts start 1, 2, 3, 3, 4 for x = 1 to 5.
    count[x] = count[x - 1] + (composite[x] ? 0 : 1);
    // m has 64 bits because x · x passes the 32-bit range from 46341 on. Smaller multiples of x
    // have a smaller prime factor and are already marked.
    for (std::int64_t m = std::int64_t{x} * x; !composite[x] && m <= limit; m += x) {
      composite[static_cast<std::size_t>(m)] = true;
    }
  }
  return count;
}

TEST_F(SharesAgainstHardware, EverySmallNWithItsCountAndARandomOne) {
  const std::vector<std::int32_t> counts = CountsUpTo(100'000);
  for (std::int32_t N = -100'000; N <= 100'000; ++N) {
    if (N == 0) continue;
    const std::int32_t magnitude = N < 0 ? -N : N;
    CheckShares(N < 0 ? 1 : counts[static_cast<std::size_t>(N)], N);
    CheckShares(operands_.Uniform(1, magnitude), N);
  }
}

TEST_F(SharesAgainstHardware, RandomNWithPlausibleAndArbitraryCounts) {
  for (int i = 0; i < 120'000; ++i) {
    const auto N = static_cast<std::int32_t>(operands_.Word());
    if (N == 0) continue;
    // Taken in double because −2^31 has no positive counterpart in 32 bits.
    const double magnitude = std::fabs(static_cast<double>(N));
    // N / ln N approximates the number of primes up to N. Adding 2 keeps the logarithm above zero;
    // for a magnitude of 1 it would otherwise divide by 0.
    const double estimate = magnitude / std::log(magnitude + 2);
    // Scales the estimate by 0.9 to 1.1 and keeps K at 1 or more.
    const auto plausible = static_cast<std::int32_t>(std::max(
        1.0, estimate * (0.9 + 0.2 * static_cast<double>(operands_.Uniform(0, 1000)) / 1000)));
    CheckShares(plausible, N);
    // A negative N gets 1, since Uniform needs its low end no higher than its high end.
    CheckShares(N < 0 ? 1 : operands_.Uniform(1, N), N);
    CheckShares(static_cast<std::int32_t>(operands_.Word()), N);
  }
}

TEST_F(SharesAgainstHardware, FormatOfAnyValue) {
  for (int i = 0; i < 300'000; ++i) {
    // Compares the text alone, for values no share would reach: subnormals, infinities and NaNs
    // among them.
    const SoftExtended a = operands_.Next();
    Check(calc::FormatGeneral15(a, U',') == calc::FormatGeneral15(ToHardware(a), U','),
          [&] { return "text of " + Hex(a); });
  }
}

}  // namespace
