// The 15-digit general format: fixed and scientific forms, its rounding, and a replay of its
// steps in MPFR at 64-bit precision over many random shares.
#include "calc/FormatGeneral15.h"

#include <gmp.h>
#include <gtest/gtest.h>
#include <mpfr.h>

#include <cmath>
#include <cstddef>
#include <iterator>
#include <limits>
#include <random>
#include <string>

#include "calc/Extended.h"

namespace {

// The value of text (decimal, or hexadecimal with a binary exponent) rounded once to a 64-bit
// significand, as the x87 type reads it: a wider long double holds that value exactly.
calc::Extended Nearest64(const char* text) {
  mpfr_t value;
  mpfr_init2(value, 64);
  EXPECT_EQ(mpfr_set_str(value, text, 0, MPFR_RNDN), 0) << "not a number: " << text;
  const long double held = mpfr_get_ld(value, MPFR_RNDN);
  mpfr_clear(value);
  return static_cast<calc::Extended>(held);
}

struct FormatCase {
  calc::Extended value;
  const char* text;
};

// Each value is the x87 one whatever this host's long double: quotients are computed in the
// extended type, as the result lines compute them, and decimals are read at 64 bits.
TEST(FormatGeneral15, FixedScientificAndSpecialForms) {
  using calc::Extended;
  const FormatCase cases[] = {
      {100, "100"},
      {75, "75"},
      {Extended(3) / 4, "0,75"},
      {1, "1"},
      {-20, "-20"},
      {Extended(1) / 10, "0,1"},
      {Extended(4) / 6 * 100, "66,6666666666667"},
      {Extended(4) / 6, "0,666666666666667"},
      {Extended(759) / 5782 * 100, "13,1269456935317"},  // binary rounding first: not …316
      {Extended(759) / 5782, "0,131269456935316"},
      {Extended(4169) / 39640 * 100, "10,5171543895056"},
      {Extended(4169) / 39640, "0,105171543895056"},
      {Extended(1) / -20000 * 100, "-0,005"},
      {Extended(1) / -20000, "-5E-5"},
      {Nearest64("0.0001"), "0,0001"},
      {Nearest64("0.00001"), "1E-5"},
      {999999999999999, "999999999999999"},
      {Nearest64("999999999999999.9"), "1E15"},  // fifteen nines carry into a new digit
      {1000000000000000, "1E15"},
      {123456789012345678, "1,23456789012346E17"},
      {Nearest64("-1.5e300"), "-1,5E300"},
      {0, "0"},
      {Nearest64("-0"), "0"},
      {calc::kSmallestNormal, "3,36210314311209E-4932"},
      {calc::kSmallestNormal / 2, "0"},  // below the smallest normal value there are no digits
      {Nearest64("0x1.fffffffffffffffep16383"), "1,18973149535723E4932"},  // the largest finite
      {Nearest64("inf"), "INF"},
      {Nearest64("-inf"), "-INF"},
      {static_cast<Extended>(std::numeric_limits<long double>::quiet_NaN()), "NAN"},
  };
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    EXPECT_EQ(calc::FormatGeneral15(cases[i].value, U','), cases[i].text) << "case " << i;
  }
}

TEST(FormatGeneral15, WritesTheSeparatorAsUtf8) {
  EXPECT_EQ(calc::FormatGeneral15(0.5L, U'.'), "0.5");
  EXPECT_EQ(calc::FormatGeneral15(0.5L, U'٫'), "0٫5");
  EXPECT_EQ(calc::FormatGeneral15(0.5L, U'𝟎'), "0𝟎5");
  EXPECT_EQ(calc::FormatGeneral15(2.5e-7L, U'.'), "2.5E-7");
}

// The format's steps replayed in MPFR: each operation rounds once to a 64-bit significand.
class MpfrReplay {
 public:
  MpfrReplay() {
    mpfr_inits2(64, share_, scaled_, nullptr);
    mpz_inits(power_, integer_, nullptr);
  }
  ~MpfrReplay() {
    mpfr_clears(share_, scaled_, nullptr);
    mpz_clears(power_, integer_, nullptr);
  }
  MpfrReplay(const MpfrReplay&) = delete;
  MpfrReplay& operator=(const MpfrReplay&) = delete;

  // K ÷ N, times 100 when percent is set, rendered from the MPFR value.
  std::string Share(long K, long N, bool percent) {
    mpfr_set_si(share_, K, MPFR_RNDN);
    mpfr_div_si(share_, share_, N, MPFR_RNDN);
    if (percent) mpfr_mul_ui(share_, share_, 100, MPFR_RNDN);
    return Render();
  }

 private:
  std::string Render() {
    const bool negative = mpfr_sgn(share_) < 0;
    mpfr_abs(scaled_, share_, MPFR_RNDN);
    const long b = mpfr_get_exp(scaled_) - 1;
    long E = static_cast<long>(std::floor(static_cast<double>(b) * 19728 / 65536)) + 1;
    mpz_ui_pow_ui(power_, 10, static_cast<unsigned long>(18 - E));
    mpfr_mul_z(scaled_, scaled_, power_, MPFR_RNDN);
    mpfr_rint(scaled_, scaled_, MPFR_RNDN);
    mpz_ui_pow_ui(power_, 10, 18);
    mpfr_get_z(integer_, scaled_, MPFR_RNDN);
    if (mpz_cmp(integer_, power_) >= 0) {
      mpfr_div_ui(scaled_, scaled_, 10, MPFR_RNDN);
      mpfr_rint(scaled_, scaled_, MPFR_RNDN);
      mpfr_get_z(integer_, scaled_, MPFR_RNDN);
      ++E;
    }
    // 18 digits; the sixteenth rounds the first fifteen half up.
    mpz_tdiv_q_ui(integer_, integer_, 100);
    const bool up = mpz_tdiv_q_ui(integer_, integer_, 10) >= 5;
    if (up) mpz_add_ui(integer_, integer_, 1);
    std::string digits(mpz_get_str(buffer_, 10, integer_));
    if (digits.size() > 15) {
      digits = "1";
      ++E;
    }
    while (digits.size() > 1 && digits.back() == '0') digits.pop_back();

    std::string out = negative ? "-" : "";
    const long n = static_cast<long>(digits.size());
    if (E >= -3 && E <= 15) {
      if (E <= 0) return out + "0," + std::string(static_cast<std::size_t>(-E), '0') + digits;
      if (n <= E) return out + digits + std::string(static_cast<std::size_t>(E - n), '0');
      return out + digits.substr(0, static_cast<std::size_t>(E)) + "," +
             digits.substr(static_cast<std::size_t>(E));
    }
    out += digits.substr(0, 1);
    if (n > 1) out += "," + digits.substr(1);
    return out + "E" + std::to_string(E - 1);
  }

  mpfr_t share_, scaled_;
  mpz_t power_, integer_;
  char buffer_[32];
};

TEST(FormatGeneral15, AgreesWithAnMpfrReplayOverRandomShares) {
  MpfrReplay replay;
  std::mt19937_64 random(20261222);
  std::uniform_int_distribution<long> anyN(-2147483648L, 2147483647L);
  std::uniform_real_distribution<double> fraction(0.0, 1.0);
  long compared = 0;
  for (int i = 0; i < 300000; ++i) {
    // Mostly plausible counts (K ≈ N / ln N), some arbitrary ones, small N densely.
    const long N = i < 40000 ? i - 20000 : anyN(random);
    if (N == 0) continue;
    const long magnitude = N < 0 ? -N : N;
    long K = i % 3 == 0 ? 1 + static_cast<long>(fraction(random) * static_cast<double>(magnitude))
                        : 1 + static_cast<long>(static_cast<double>(magnitude) /
                                                std::log(static_cast<double>(magnitude) + 2));
    if (N < 0 && i % 2 == 0) K = 1;
    const calc::Extended share = calc::Extended(K) / calc::Extended(N);
    ASSERT_EQ(calc::FormatGeneral15(share * 100, U','), replay.Share(K, N, true))
        << "K = " << K << ", N = " << N;
    ASSERT_EQ(calc::FormatGeneral15(share, U','), replay.Share(K, N, false))
        << "K = " << K << ", N = " << N;
    compared += 2;
  }
  RecordProperty("compared", static_cast<int>(compared));
}

}  // namespace
