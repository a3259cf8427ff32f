// Any ten bytes as an extended value through the 15-digit format: the special texts, or
// at most fifteen significant digits in the right form whose value lies within one unit
// of the fifteenth significant digit of the value, compared exactly.
#include <gmpxx.h>

#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "calc/FormatGeneral15.h"
#include "fuzz/FuzzCheck.h"

namespace {

constexpr std::size_t kValueBytes = 10;
struct Separator {
  char32_t codePoint;
  std::string_view utf8;
};
// The eleventh byte, when there is one, picks the separator; wide ones test the UTF-8.
constexpr std::array<Separator, 5> kSeparators = {{{U',', ","},
                                                   {U'.', "."},
                                                   {U'٫', "\xD9\xAB"},
                                                   {U'⸱', "\xE2\xB8\xB1"},
                                                   {U'𝟎', "\xF0\x9D\x9F\x8E"}}};

// The x87 layout: 64-bit significand with explicit integer bit, then sign and 15-bit exponent.
struct Encoding {
  std::uint64_t significand = 0;
  int exponentField = 0;
  bool negative = false;

  bool IntegerBit() const { return significand >> 63 != 0; }
  bool IsInfinite() const { return exponentField == 0x7FFF && significand == 1ull << 63; }
  // Besides the NaNs proper, the unit treats every normal-range encoding without its
  // integer bit (unnormals, pseudo-infinities, pseudo-NaNs) as an invalid operand.
  bool IsNaN() const {
    return !IsInfinite() && exponentField != 0 && (exponentField == 0x7FFF || !IntegerBit());
  }
  // Denormals and zero; a pseudo-denormal (integer bit set) is as large as a normal value.
  bool IsBelowSmallestNormal() const { return exponentField == 0 && !IntegerBit(); }
  // The encodings arithmetic produces: the integer bit set exactly in the normal range.
  bool IsCanonical() const { return IntegerBit() == (exponentField != 0); }
  // The magnitude is significand × 2^BinaryScale().
  long BinaryScale() const { return std::max(exponentField, 1) - 16383 - 63; }
};

// A positive rational a × 2^twos × 10^tens, kept exact.
struct Exact {
  mpz_class a;
  long twos = 0;
  long tens = 0;
};

mpz_class Power(unsigned long base, long exponent) {
  mpz_class p;
  mpz_ui_pow_ui(p.get_mpz_t(), base, static_cast<unsigned long>(exponent));
  return p;
}

// x as an integer in units of 2^twos × 10^tens, for twos and tens no larger than its own.
mpz_class InUnits(const Exact& x, long twos, long tens) {
  return x.a * Power(2, x.twos - twos) * Power(10, x.tens - tens);
}

int Compare(const Exact& x, const Exact& y) {
  const long twos = std::min(x.twos, y.twos);
  const long tens = std::min(x.tens, y.tens);
  return cmp(InUnits(x, twos, tens), InUnits(y, twos, tens));
}

Exact PowerOfTen(long e) { return {1, 0, e}; }

// D with 10^D ≤ x < 10^(D+1).
long DecimalExponent(const Exact& x, long estimate) {
  long D = estimate;
  while (Compare(PowerOfTen(D), x) > 0) --D;
  while (Compare(PowerOfTen(D + 1), x) <= 0) ++D;
  return D;
}

std::string_view Digits(std::string_view text, std::size_t& pos) {
  const std::size_t start = pos;
  while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9') ++pos;
  return text.substr(start, pos - start);
}

bool Take(std::string_view text, std::size_t& pos, std::string_view piece) {
  if (text.substr(pos).starts_with(piece)) {
    pos += piece.size();
    return true;
  }
  return false;
}

// The written number: -?I(S F)?(E -?X)?, checked against the fixed and scientific forms.
struct Written {
  bool negative = false;
  Exact value;
  int significantDigits = 0;
};

Written Read(std::string_view text, std::string_view separator) {
  const auto fail = [&](const char* what) { fuzz::Fail(what + (" in " + fuzz::Quoted(text))); };
  Written w;
  std::size_t pos = 0;
  w.negative = Take(text, pos, "-");
  const std::string_view whole = Digits(text, pos);
  std::string_view fraction;
  if (Take(text, pos, separator)) {
    fraction = Digits(text, pos);
    if (fraction.empty() || fraction.back() == '0') fail("fraction empty or ending in 0");
  }
  const bool scientific = Take(text, pos, "E");
  long exponent = 0;
  if (scientific) {
    const bool negativeExponent = Take(text, pos, "-");
    const std::string_view digits = Digits(text, pos);
    if (digits.empty() || digits.front() == '0') fail("exponent empty or with a leading 0");
    exponent = std::stol(std::string(digits));
    if (negativeExponent) exponent = -exponent;
  }
  if (pos != text.size()) fail("text after the number");
  if (whole.empty() || (whole.size() > 1 && whole.front() == '0')) fail("bad whole part");
  if (scientific && (whole.size() != 1 || whole == "0")) fail("bad scientific mantissa");

  std::string digits = std::string(whole) + std::string(fraction);
  w.value = {mpz_class(digits, 10), 0, exponent - static_cast<long>(fraction.size())};
  digits.erase(0, digits.find_first_not_of('0'));
  const std::size_t leading = digits.size();
  digits.erase(digits.find_last_not_of('0') + 1);
  w.significantDigits = static_cast<int>(digits.size());
  if (w.significantDigits == 0) fail("no significant digit");

  // value = 0.d1…dn × 10^e; the fixed form holds exactly the e from -3 to 15.
  const long e = static_cast<long>(leading) + w.value.tens;
  if (scientific != (e < -3 || e > 15)) fail("wrong form for the decimal exponent");
  if (scientific && exponent != e - 1) fail("exponent does not match the digits");
  return w;
}

void CheckFinite(const Encoding& enc, long double value, const std::string& text,
                 std::string_view separator) {
  const Written w = Read(text, separator);
  if (w.negative != enc.negative) fuzz::Fail("wrong sign in " + fuzz::Quoted(text));
  if (w.significantDigits > 15) fuzz::Fail("more than 15 digits in " + fuzz::Quoted(text));

  const Exact magnitude = {mpz_class(std::to_string(enc.significand), 10), enc.BinaryScale(), 0};
  const long D =
      DecimalExponent(magnitude, static_cast<long>(std::floor(std::log10(std::fabs(value)))));
  // Bounds in units of the eighteenth significant digit of the value.
  const long tens = std::min({magnitude.tens, w.value.tens, D - 17});
  const long twos = std::min(magnitude.twos, w.value.twos);
  const mpz_class error = abs(InUnits(w.value, twos, tens) - InUnits(magnitude, twos, tens));
  const auto within = [&](long units) {
    return cmp(error, InUnits({units, 0, D - 17}, twos, tens)) <= 0;
  };
  if (!within(1000)) {
    fuzz::Fail(fuzz::Quoted(text) + " is more than one unit of the 15th digit from the value");
  }
  // Where the power of ten that scales the value to eighteen digits is exact, as for every
  // percentage and share, only the decimal rounding and one or two binary roundings of
  // the eighteen-digit integer remain: half a unit of the fifteenth digit, and one of the
  // eighteenth.
  if (D >= -9 && D <= 1 && !within(501)) {
    fuzz::Fail(fuzz::Quoted(text) + " is rounded more than half a unit off the value");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // Ten bytes of value and one of separator; anything else is kept out of the corpus.
  if (size < kValueBytes || size > kValueBytes + 1) return -1;
  unsigned char bytes[sizeof(long double)] = {};
  std::memcpy(bytes, data, kValueBytes);
  long double value;
  std::memcpy(&value, bytes, sizeof value);

  Encoding enc;
  std::memcpy(&enc.significand, bytes, 8);
  enc.exponentField = (bytes[8] | bytes[9] << 8) & 0x7FFF;
  enc.negative = (bytes[9] & 0x80) != 0;

  const Separator separator =
      kSeparators[size > kValueBytes ? data[kValueBytes] % kSeparators.size() : 0];
  const std::string text = calc::FormatGeneral15(value, separator.codePoint);
  // The software type stands in for long double elsewhere and must write the same text,
  // for every value arithmetic can produce.
  if (enc.IsCanonical()) {
    const calc::SoftExtended soft = calc::SoftExtended::FromBits(
        static_cast<std::uint16_t>(bytes[8] | bytes[9] << 8), enc.significand);
    const std::string softText = calc::FormatGeneral15(soft, separator.codePoint);
    if (softText != text) {
      fuzz::Fail("the software type wrote " + fuzz::Quoted(softText) + ", long double " +
                 fuzz::Quoted(text));
    }
  }
  const auto expect = [&](const char* special) {
    if (text != special) fuzz::Fail("wrote " + fuzz::Quoted(text) + ", not " + special);
  };
  if (enc.IsNaN()) {
    expect("NAN");
  } else if (enc.IsInfinite()) {
    expect(enc.negative ? "-INF" : "INF");
  } else if (enc.IsBelowSmallestNormal()) {
    expect("0");
  } else {
    CheckFinite(enc, value, text, separator.utf8);
  }
  return 0;
}
