#include "ui/RemainingTime.h"

#include <algorithm>
#include <cmath>

namespace {

// The first reports of a count come while its threads start, and below the bar's first step
// the share done is too small to judge its rate by.
constexpr std::chrono::seconds kTrustedAfter{2};
constexpr double kTrustedShare = 1e-4;
// Under a minute, seconds in steps a person can use.
constexpr double kSecondsStep = 5;

}  // namespace

std::string RemainingTimeText(double share, std::chrono::duration<double> elapsed) {
  if (elapsed < kTrustedAfter || !(share >= kTrustedShare) || share >= 1) return {};
  const double seconds = elapsed.count() * (1 - share) / share;
  const std::string about = "осталось около ";
  const double stepped = std::max(1.0, std::round(seconds / kSecondsStep)) * kSecondsStep;
  if (stepped < 60) return about + std::to_string(static_cast<int>(stepped)) + " с";
  const auto minutes = static_cast<long long>(std::round(seconds / 60));
  if (minutes < 60) return about + std::to_string(minutes) + " мин";
  const std::string hours = about + std::to_string(minutes / 60) + " ч";
  return minutes % 60 == 0 ? hours : hours + ' ' + std::to_string(minutes % 60) + " мин";
}
