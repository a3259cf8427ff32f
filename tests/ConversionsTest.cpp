// The accepted integer texts, their values, and the exact error for everything else.
#include "calc/Conversions.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

#include "calc/Exceptions.h"

namespace {

using namespace std::string_literals;

struct Accepted {
  std::string text;
  std::int32_t value;
};

TEST(StrToInt, AcceptsDecimalAndHexadecimalForms) {
  // Hexadecimal digits fill a 32-bit pattern that is then read as signed, so $FFFFFFFF is −1, and
  // a minus sign negates that result, making -$FFFFFFFF equal 1. Leading zeros do not count
  // towards the width, and spaces are accepted only in front.
  const Accepted cases[] = {
      {"0", 0},
      {"5", 5},
      {"05", 5},
      {"0000000000000000000000010", 10},
      {"9999", 9999},
      {"2147483647", 2147483647},
      {"-2147483648", std::numeric_limits<std::int32_t>::min()},
      {"-0", 0},
      {"+7", 7},
      {"-5", -5},
      {"   42", 42},
      {" -20000", -20000},
      {"$FF", 255},
      {"$ff", 255},
      {"x10", 16},
      {"X10", 16},
      {"0x1f", 31},
      {"0X1F", 31},
      {"$7FFFFFFF", 2147483647},
      {"$80000000", std::numeric_limits<std::int32_t>::min()},
      {"$FFFFFFFF", -1},
      {"0x00000000FFFFFFFF", -1},
      {"-$10", -16},
      {"-$FFFFFFFF", 1},
      {"+0x10", 16},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(calc::StrToInt(c.text), c.value) << "text '" << c.text << "'";
  }
}

TEST(StrToInt, RejectsEverythingElseWithTheWholeTextInTheMessage) {
  // Decimal text must fit the signed range, while hexadecimal may use all 32 bits but no more. The
  // s suffix keeps the length of a text with a zero byte: "5\0"s "7"s joins into three characters,
  // and is split because \07 in one literal would be read as a single octal escape.
  const std::string rejected[] = {
      ""s,
      " "s,
      "-"s,
      "+"s,
      "$"s,
      "0x"s,
      "x"s,
      "9999999999"s,
      "2147483648"s,
      "-2147483649"s,
      "+2147483648"s,
      "$100000000"s,
      "$1FFFFFFFF"s,
      // Past 2^64, where a 64-bit accumulator checked only at the end would wrap into range.
      "18446744073709551616"s,
      "18446744073709551617"s,
      "-18446744073709551617"s,
      "36893488147419103237"s,
      "$10000000000000001"s,
      "0x1000000000000002A"s,
      "-$10000000000000001"s,
      "\t5"s,
      "5 "s,
      "5\n"s,
      "--5"s,
      "+-5"s,
      "- 5"s,
      "1.5"s,
      "1,5"s,
      "1e3"s,
      "12abc"s,
      "$G"s,
      "00x10"s,
      "0x-1"s,
      "0b101"s,
      "１２"s,  // full-width digits
      "٣"s,     // Arabic-Indic digit three
      "5\0"s
      "7"s,
      "<b>5</b>"s,
  };
  for (const auto& text : rejected) {
    try {
      calc::StrToInt(text);
      // This failure is not fatal, so the remaining texts are still tried.
      ADD_FAILURE() << "accepted '" << text << "'";
    } catch (const calc::EConvertError& e) {
      const std::string expected = "'" + text + "' is not a valid integer value";
      // The comparison ends at the first zero byte, so for the text holding one only the part up
      // to '5 is checked.
      EXPECT_STREQ(e.what(), expected.c_str());
    }
  }
}

TEST(IntToStr, PlainDecimal) {
  EXPECT_EQ(calc::IntToStr(0), "0");
  EXPECT_EQ(calc::IntToStr(105097566), "105097566");
  EXPECT_EQ(calc::IntToStr(-5), "-5");
  // The smallest value has no positive counterpart in 32 bits, so a conversion that negates first
  // and then writes digits would overflow here.
  EXPECT_EQ(calc::IntToStr(std::numeric_limits<std::int32_t>::min()), "-2147483648");
}

}  // namespace
