#include "ui/RunningCount.h"

#include <utility>
#include <vector>

#include "calc/CountPrimes.h"
#include "calc/ShowPrimeShare.h"

namespace {

// How often the window reads the count's progress: often enough for a bar that moves evenly.
constexpr std::chrono::milliseconds kReadProgressEvery{40};

}  // namespace

RunningCount::RunningCount(QObject* parent) : QObject(parent) {
  readingDue_.setInterval(kReadProgressEvery);
  connect(&readingDue_, &QTimer::timeout, this, &RunningCount::ReadProgress);
  connect(this, &RunningCount::EndHandedOver, this, &RunningCount::ReadProgress,
          Qt::QueuedConnection);
}

void RunningCount::Start(const std::string& text, char32_t decimalSeparator) {
  Stop();
  const std::uint64_t generation = ++lastGeneration_;
  started_ = Clock::now();
  handOver_.Follow(generation);
  try {
    auto progress = std::make_shared<calc::Progress>();
    job_.Run([this, &handOver = handOver_, generation, progress, text,
              decimalSeparator](std::stop_token stop) {
      std::vector<std::string> lines;
      const auto target = [&lines](const std::string& line) { lines.push_back(line); };
      std::exception_ptr failure;
      try {
        lines.reserve(3);
        calc::ShowPrimeShare(text, target, target, target, decimalSeparator,
                             [&](std::int32_t N) { return calc::CountPrimes(N, *progress, stop); });
      } catch (...) {
        failure = std::current_exception();
      }
      handOver.Finish(generation, std::move(lines), std::move(failure));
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
    emit Finished({}, std::current_exception());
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
  QStringList lines;
  for (const std::string& line : end->lines) lines.append(QString::fromStdString(line));
  emit Finished(lines, end->failure);
}
