// The count after Enter, as a service the window is handed: it runs the counter it is given on
// a thread below the window's priority, stops it, reads its progress at the window's pace by
// the clock it is given, and hands its end, K or a failure, to the window's thread once. Lives
// on the window's thread and tells the window through its signals.
#pragma once

#include <QObject>
#include <QString>
#include <QTimer>
#include <chrono>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <stop_token>

#include "calc/Progress.h"
#include "ui/BackgroundJob.h"
#include "ui/CountHandOver.h"
#include "ui/RemainingTime.h"

// What a count runs on. The counter is called on the count's thread: it publishes its progress
// as it goes and gives up, with nothing, soon after a stop is asked. The clock is read on the
// window's thread only.
struct CountTools {
  using Counter = std::function<std::optional<std::int32_t>(
      std::int32_t N, calc::Progress& progress, std::stop_token stop)>;
  using Clock = std::function<std::chrono::steady_clock::time_point()>;

  Counter count;
  Clock now;
};

class RunningCount : public QObject {
  Q_OBJECT

 public:
  explicit RunningCount(CountTools tools, QObject* parent = nullptr);

  // Stops the count that runs and starts one of N. A count whose thread cannot be made fails
  // at once.
  void Start(std::int32_t N);
  // Stops the count that runs, if one does; nothing more of it arrives.
  void Stop();
  // Since the last count started.
  std::chrono::steady_clock::duration Elapsed() const { return tools_.now() - started_; }

 signals:
  void Started();
  // The share of the work done, and the words for the time left once they can be trusted.
  void Progressed(double share, const QString& remaining);
  // The end of a count that was not stopped: one of the two, once.
  void Counted(std::int32_t K);
  void Failed(std::exception_ptr failure);
  void Stopped();
  // From the count's thread, which hands its end over behind the hand-over's lock: Qt's
  // queued signal only wakes the window's thread, because ThreadSanitizer cannot see inside
  // Qt's event queue.
  void EndHandedOver();

 private:
  void ReadProgress();

  CountTools tools_;
  bool running_ = false;
  std::uint64_t lastGeneration_ = 0;
  std::chrono::steady_clock::time_point started_;
  // Shared with the count's thread, which may outlive its generation a little after a stop.
  std::shared_ptr<calc::Progress> progress_;
  RemainingTime remaining_;
  QTimer readingDue_;
  CountHandOver handOver_;
  BackgroundJob job_;  // last, so that its threads end before what they hand over to goes
};
