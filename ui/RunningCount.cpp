#include "ui/RunningCount.h"

#include <utility>
#include <vector>

#include "calc/CountPrimes.h"
#include "calc/ShowPrimeShare.h"
#include "ui/RemainingTime.h"

namespace {

// How often the window takes the count's progress, which the count reports about as often.
constexpr std::chrono::milliseconds kTakeReportsEvery{40};
// The time left, in words, changes no more often than this, so that it can be read.
constexpr std::chrono::milliseconds kEstimateEvery{500};

}  // namespace

RunningCount::RunningCount(QObject* parent) : QObject(parent) {
  reportsDue_.setInterval(kTakeReportsEvery);
  connect(&reportsDue_, &QTimer::timeout, this, &RunningCount::TakeReports);
  connect(this, &RunningCount::EndHandedOver, this, &RunningCount::TakeReports,
          Qt::QueuedConnection);
}

void RunningCount::Start(const std::string& text, char32_t decimalSeparator) {
  Stop();
  const std::uint64_t count = ++lastCount_;
  started_ = Clock::now();
  handOver_.Follow(count);
  try {
    job_.Run([this, &handOver = handOver_, count, text, decimalSeparator](std::stop_token stop) {
      const auto progress = [&handOver, count](double share) { handOver.Progress(count, share); };
      std::vector<std::string> lines;
      const auto target = [&lines](const std::string& line) { lines.push_back(line); };
      std::exception_ptr failure;
      try {
        lines.reserve(3);
        calc::ShowPrimeShare(text, target, target, target, decimalSeparator,
                             [&](std::int32_t N) { return calc::CountPrimes(N, progress, stop); });
      } catch (...) {
        failure = std::current_exception();
      }
      handOver.Finish(count, std::move(lines), std::move(failure));
      // The window takes the end at once; should even the wake-up fail for want of memory,
      // it finds the end at its next look.
      try {
        emit EndHandedOver();
      } catch (...) {
      }
    });
  } catch (...) {
    handOver_.Follow(0);
    emit Finished({}, std::current_exception());
    return;
  }
  running_ = true;
  estimatedAt_ = {};
  remaining_.clear();
  reportsDue_.start();
  emit Started();
}

void RunningCount::Stop() {
  handOver_.Follow(0);
  job_.Stop();
  if (!std::exchange(running_, false)) return;
  reportsDue_.stop();
  emit Stopped();
}

void RunningCount::TakeReports() {
  CountHandOver::Reports reports = handOver_.Take();
  if (reports.share) {
    const Clock::duration elapsed = Elapsed();
    if (elapsed - estimatedAt_ >= kEstimateEvery) {
      estimatedAt_ = elapsed;
      remaining_ = QString::fromStdString(RemainingTimeText(*reports.share, elapsed));
    }
    emit Progressed(*reports.share, remaining_);
  }
  if (!reports.finished) return;
  running_ = false;
  reportsDue_.stop();
  QStringList lines;
  for (const std::string& line : reports.lines) lines.append(QString::fromStdString(line));
  emit Finished(lines, reports.failure);
}
