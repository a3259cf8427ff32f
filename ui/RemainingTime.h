// The words for how long a running count still needs, from the share of its work done.
#pragma once

#include <chrono>
#include <optional>
#include <string>

// "осталось около 40 с", "… около 3 мин", "… около 1 ч 5 мин" for a count that still has
// (1 − share) of its work to do at `rate` (share per second); empty once it is done.
std::string RemainingTimeText(double share, double rate);

// Follows a count's pace from its readings of the share done, weighting the recent pace most,
// so that the estimate follows a change of load within half a minute without swinging with
// every reading; its words change at most twice a second, so that they can be read.
class RemainingTime {
 public:
  using Duration = std::chrono::duration<double>;

  // The share done `elapsed` after the count started; returns the words to show, which are
  // empty while the pace cannot yet be trusted (the first two seconds of work, or under a
  // ten-thousandth of it) and once the work is done.
  const std::string& Read(double share, Duration elapsed);

 private:
  // The count prepares its work before it reports any, the longer the busier the machine:
  // that time says nothing of its pace, which is measured from the last reading before work.
  Duration workSince_{};
  std::optional<double> rate_;  // share per second, once trusted
  double lastShare_ = 0;
  Duration lastElapsed_{};
  std::optional<Duration> shownAt_;
  std::string shown_;
};
