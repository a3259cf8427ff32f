// The words for how long a running count still needs, from the share of its work done.
#pragma once

#include <chrono>
#include <string>

// "осталось около 40 с", "… около 3 мин", "… около 1 ч 5 мин" for a count that has done `share`
// of its work in `elapsed`, at the rate it has had so far; empty while that rate cannot yet be
// trusted (the first two seconds, or under a ten-thousandth of the work) and once it is done.
std::string RemainingTimeText(double share, std::chrono::duration<double> elapsed);
