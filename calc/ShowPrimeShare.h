// The three result lines for the text of the input field.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace calc {

using ResultTarget = std::function<void(const std::string& line)>;

// Converts text to N, counts, and hands the count, percentage and share lines to
// target1, target2 and target3 in that order, each before the next is computed.
// Throws EConvertError (no target touched) or, for N = 0, EZeroDivide after line 1.
void ShowPrimeShare(std::string_view text, const ResultTarget& target1, const ResultTarget& target2,
                    const ResultTarget& target3, char32_t decimalSeparator);

// Counts for ShowPrimeShare; an empty result means the count was abandoned.
using PrimeCounter = std::function<std::optional<std::int32_t>(std::int32_t N)>;

// As above with the count supplied by the caller. Returns false, having delivered
// nothing, when the counter gives no result.
bool ShowPrimeShare(std::string_view text, const ResultTarget& target1, const ResultTarget& target2,
                    const ResultTarget& target3, char32_t decimalSeparator,
                    const PrimeCounter& count);

}  // namespace calc
