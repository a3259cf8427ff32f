#include "ui/RemainingTime.h"

#include <algorithm>
#include <cmath>

namespace {

// The first readings of a count come while its threads start, and below the bar's first step
// the share done is too small to judge its rate by.
constexpr RemainingTime::Duration kTrustedAfter{2};  // of work
constexpr double kTrustedShare = 1e-4;
// How long the pace takes to forget: a change of load shows three quarters of its effect
// within half a minute, yet one slow reading barely moves it.
constexpr RemainingTime::Duration kPaceMemory{20};
constexpr RemainingTime::Duration kShowEvery{0.5};
// Under a minute, seconds in steps a person can use.
constexpr double kSecondsStep = 5;

}  // namespace

std::string RemainingTimeText(double share, double rate) {
  if (share >= 1 || !(rate > 0)) return {};
  const double seconds = (1 - share) / rate;
  const std::string about = "осталось около ";
  const double stepped = std::max(1.0, std::round(seconds / kSecondsStep)) * kSecondsStep;
  if (stepped < 60) return about + std::to_string(static_cast<int>(stepped)) + " с";
  const auto minutes = static_cast<long long>(std::round(seconds / 60));
  if (minutes < 60) return about + std::to_string(minutes) + " мин";
  const std::string hours = about + std::to_string(minutes / 60) + " ч";
  return minutes % 60 == 0 ? hours : hours + ' ' + std::to_string(minutes % 60) + " мин";
}

const std::string& RemainingTime::Read(double share, Duration elapsed) {
  if (share <= 0) workSince_ = elapsed;
  const Duration working = elapsed - workSince_;
  if (!rate_) {
    if (working >= kTrustedAfter && share >= kTrustedShare) rate_ = share / working.count();
  } else if (elapsed > lastElapsed_) {
    // An exponentially weighted rate over time, whatever the spacing of the readings.
    const Duration step = elapsed - lastElapsed_;
    const double weight = 1 - std::exp(-step / kPaceMemory);
    *rate_ += weight * ((share - lastShare_) / step.count() - *rate_);
  }
  lastShare_ = share;
  lastElapsed_ = elapsed;
  if (share >= 1) {
    shown_.clear();
  } else if (rate_ && (!shownAt_ || elapsed - *shownAt_ >= kShowEvery)) {
    shownAt_ = elapsed;
    shown_ = RemainingTimeText(share, *rate_);
  }
  return shown_;
}
