// The three result lines: their text, their order, and what each target holds after a failure.
#include "calc/ShowPrimeShare.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "calc/Exceptions.h"

namespace {

// Three targets that remember what they hold and the order they were written in.
struct Labels {
  // Placeholders that differ from one another and from the result lines, so a target left
  // unwritten still shows its own old text.
  std::string label[3] = {"old 2", "old 3", "old 4"};
  // Target indices in call order, one entry per write, so a repeated or misplaced write shows even
  // when the final labels look right.
  std::vector<int> writes;

  // The callable captures this, so it must not outlive the Labels it came from, nor follow it to a
  // copy; i is captured by value.
  calc::ResultTarget Target(int i) {
    return [this, i](const std::string& line) {
      label[i] = line;
      writes.push_back(i);
    };
  }
  // Drops ShowPrimeShare's bool result and lets its exceptions through to the test.
  void Show(std::string_view text, char32_t separator = U',') {
    calc::ShowPrimeShare(text, Target(0), Target(1), Target(2), separator);
  }
};

// The input text and the lines expected in targets 0, 1 and 2.
struct LinesCase {
  std::string text;
  std::string line1, line2, line3;
};

// The expected counts take 1 as a prime: for 10 they are 1, 2, 3, 5 and 7, hence 5, a share of 0,5
// and 50 percent.
TEST(ShowPrimeShare, WritesTheThreeLinesInOrder) {
  const LinesCase cases[] = {
      {"1", "Среди первых 1 натуральных чисел существует 1 простых чисел",
       "Процент простых чисел равен: 100", "Доля простых чисел равна: 1"},
      {"4", "Среди первых 4 натуральных чисел существует 3 простых чисел",
       "Процент простых чисел равен: 75", "Доля простых чисел равна: 0,75"},
      {"6", "Среди первых 6 натуральных чисел существует 4 простых чисел",
       "Процент простых чисел равен: 66,6666666666667",
       "Доля простых чисел равна: 0,666666666666667"},
      {"7", "Среди первых 7 натуральных чисел существует 5 простых чисел",
       "Процент простых чисел равен: 71,4285714285714",
       "Доля простых чисел равна: 0,714285714285714"},
      {"10", "Среди первых 10 натуральных чисел существует 5 простых чисел",
       "Процент простых чисел равен: 50", "Доля простых чисел равна: 0,5"},
      {"1000", "Среди первых 1000 натуральных чисел существует 169 простых чисел",
       "Процент простых чисел равен: 16,9", "Доля простых чисел равна: 0,169"},
      {"5782", "Среди первых 5782 натуральных чисел существует 759 простых чисел",
       "Процент простых чисел равен: 13,1269456935317",
       "Доля простых чисел равна: 0,131269456935316"},
      {"39640", "Среди первых 39640 натуральных чисел существует 4169 простых чисел",
       "Процент простых чисел равен: 10,5171543895056",
       "Доля простых чисел равна: 0,105171543895056"},
      // The ratio scaled by 100 ends in …665; K × 100 ÷ N would end in …664.
      {"144271", "Среди первых 144271 натуральных чисел существует 13364 простых чисел",
       "Процент простых чисел равен: 9,26312287292665",
       "Доля простых чисел равна: 0,0926312287292665"},
      // Leading zeros and other accepted spellings show N as a plain integer.
      {"0005", "Среди первых 5 натуральных чисел существует 4 простых чисел",
       "Процент простых чисел равен: 80", "Доля простых чисел равна: 0,8"},
      {"$A", "Среди первых 10 натуральных чисел существует 5 простых чисел",
       "Процент простых чисел равен: 50", "Доля простых чисел равна: 0,5"},
      // Negative N is no failure: K = 1 and the shares turn negative.
      {"-5", "Среди первых -5 натуральных чисел существует 1 простых чисел",
       "Процент простых чисел равен: -20", "Доля простых чисел равна: -0,2"},
      {"-20000", "Среди первых -20000 натуральных чисел существует 1 простых чисел",
       "Процент простых чисел равен: -0,005", "Доля простых чисел равна: -5E-5"},
  };
  for (const auto& c : cases) {
    // Fresh for each case, so writes starts empty and must end as exactly 0, 1, 2.
    Labels labels;
    labels.Show(c.text);
    EXPECT_EQ(labels.label[0], c.line1) << "text " << c.text;
    EXPECT_EQ(labels.label[1], c.line2) << "text " << c.text;
    EXPECT_EQ(labels.label[2], c.line3) << "text " << c.text;
    // The extra parentheses keep the macro from splitting its arguments at the commas inside the
    // braces.
    EXPECT_EQ(labels.writes, (std::vector<int>{0, 1, 2})) << "text " << c.text;
  }
}

TEST(ShowPrimeShare, UsesTheGivenSeparator) {
  Labels labels;
  labels.Show("6", U'.');
  EXPECT_EQ(labels.label[1], "Процент простых чисел равен: 66.6666666666667");
  // The second run overwrites the same labels, this time with a separator that takes two bytes in
  // UTF-8.
  labels.Show("6", U'٫');
  EXPECT_EQ(labels.label[2], "Доля простых чисел равна: 0٫666666666666667");
}

// The second Labels is written twice and keeps the later run's lines, so anything carried over
// from one run into the next would show as a difference.
TEST(ShowPrimeShare, SameTextTwiceGivesTheSameLines) {
  Labels first, second;
  first.Show("1000");
  second.Show("1000");
  second.Show("1000");
  for (int i = 0; i < 3; ++i) EXPECT_EQ(first.label[i], second.label[i]);
}

// A number too large for 32 bits, an empty text, a trailing space and letters without the $ prefix
// each throw before the first write.
TEST(ShowPrimeShare, ConversionFailureTouchesNoTarget) {
  for (const char* text : {"9999999999", "", "12 ", "abc"}) {
    Labels labels;
    EXPECT_THROW(labels.Show(text), calc::EConvertError) << "text '" << text << "'";
    EXPECT_TRUE(labels.writes.empty());
    EXPECT_EQ(labels.label[0], "old 2");
  }
}

// For 0 the count is 1, and line one goes out before 1 ÷ 0 is tried; the exception therefore
// leaves target 0 written and the other two with their old text.
TEST(ShowPrimeShare, ZeroDeliversLineOneThenFailsTheDivision) {
  Labels labels;
  try {
    labels.Show("0");
    // Reached only when nothing was thrown; it records the failure without ending the test, so the
    // label checks below still run.
    ADD_FAILURE() << "no division error";
  } catch (const calc::EZeroDivide& e) {
    EXPECT_STREQ(e.what(), "Floating point division by zero");
  }
  EXPECT_EQ(labels.label[0], "Среди первых 0 натуральных чисел существует 1 простых чисел");
  EXPECT_EQ(labels.label[1], "old 3");
  EXPECT_EQ(labels.label[2], "old 4");
  EXPECT_EQ(labels.writes, std::vector<int>{0});
}

// An empty optional from the count function means no result: the call returns false instead of
// throwing, and even line one is held back.
TEST(ShowPrimeShare, AbandonedCountDeliversNothing) {
  Labels labels;
  // Called directly because Show neither returns the bool nor takes a count function.
  const bool shown =
      calc::ShowPrimeShare("10", labels.Target(0), labels.Target(1), labels.Target(2), U',',
                           [](std::int32_t) { return std::optional<std::int32_t>{}; });
  EXPECT_FALSE(shown);
  EXPECT_TRUE(labels.writes.empty());
}

}  // namespace
