#include "ui/RunningCount.h"

#include <utility>

namespace {

// How often the window reads the count's progress: often enough for a bar that moves evenly.
constexpr std::chrono::milliseconds kReadProgressEvery{40};

}  // namespace

RunningCount::RunningCount(CountTools tools, QObject* parent)
    : QObject(parent), tools_(std::move(tools)) {
  readingDue_.setInterval(kReadProgressEvery);
  connect(&readingDue_, &QTimer::timeout, this, &RunningCount::ReadProgress);
  connect(this, &RunningCount::EndHandedOver, this, &RunningCount::ReadProgress,
          Qt::QueuedConnection);
}

void RunningCount::Start(std::int32_t N) {
  Stop();
  const std::uint64_t generation = ++lastGeneration_;
  started_ = tools_.now();
  handOver_.Follow(generation);
  try {
    auto progress = std::make_shared<calc::Progress>();
    job_.Run([this, generation, progress, N](std::stop_token stop) {
      std::optional<std::int32_t> K;
      std::exception_ptr failure;
      try {
        K = tools_.count(N, *progress, std::move(stop));
      } catch (...) {
        failure = std::current_exception();
      }
      handOver_.Finish(generation, K, std::move(failure));
      // The window takes the end at once; should even the wake-up fail for want of memory,
      // it finds the end at its next reading.
      try {
        emit EndHandedOver();
      } catch (...) {
      }
    });
    progress_ = std::move(progress);
  } catch (...) {
    handOver_.Follow(0);
    emit Failed(std::current_exception());
    return;
  }
  running_ = true;
  remaining_ = RemainingTime{};
  readingDue_.start();
  emit Started();
}

void RunningCount::Stop() {
  handOver_.Follow(0);
  job_.Stop();
  progress_.reset();
  if (!std::exchange(running_, false)) return;
  readingDue_.stop();
  emit Stopped();
}

void RunningCount::ReadProgress() {
  if (!running_) return;
  std::optional<CountHandOver::End> end = handOver_.Take();
  const double share = progress_->Share();
  emit Progressed(share, QString::fromStdString(remaining_.Read(share, Elapsed())));
  // A stop on seeing the progress leaves nothing more to show.
  if (!end || !running_) return;
  running_ = false;
  readingDue_.stop();
  progress_.reset();
  if (end->failure) {
    emit Failed(end->failure);
  } else if (end->K) {
    emit Counted(*end->K);
  } else {
    // A counter that gave up unasked: nothing to show but that it ended.
    emit Stopped();
  }
}
