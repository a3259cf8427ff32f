// The count of the field's text that runs after Enter: its thread below the window's priority,
// its stop, the progress it publishes, read at the window's pace, the hand-over of its end to
// the window's thread, its elapsed time and its estimate of the time left. Lives on the
// window's thread and tells the window through its signals.
#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <chrono>
#include <cstdint>
#include <exception>
#include <memory>
#include <string>

#include "calc/Progress.h"
#include "ui/BackgroundJob.h"
#include "ui/CountHandOver.h"
#include "ui/RemainingTime.h"

class RunningCount : public QObject {
  Q_OBJECT

 public:
  using Clock = std::chrono::steady_clock;

  explicit RunningCount(QObject* parent = nullptr);

  // Stops the count that runs and starts one of `text`. A count whose thread cannot be made
  // finishes at once with that failure.
  void Start(const std::string& text, char32_t decimalSeparator);
  // Stops the count that runs, if one does; nothing more of it arrives.
  void Stop();
  // Since the last count started.
  Clock::duration Elapsed() const { return Clock::now() - started_; }

 signals:
  void Started();
  // The share of the work done, and the words for the time left once they can be trusted.
  void Progressed(double share, const QString& remaining);
  // The lines come together at the end, so that a stop can never leave some lines of one count
  // beside those of another; a failure may follow the lines made before it.
  void Finished(const QStringList& lines, std::exception_ptr failure);
  void Stopped();
  // From the count's thread, which hands its end over behind the hand-over's lock: Qt's
  // queued signal only wakes the window's thread, because ThreadSanitizer cannot see inside
  // Qt's event queue.
  void EndHandedOver();

 private:
  void ReadProgress();

  bool running_ = false;
  std::uint64_t lastGeneration_ = 0;
  Clock::time_point started_;
  // Shared with the count's thread, which may outlive its generation a little after a stop.
  std::shared_ptr<calc::Progress> progress_;
  RemainingTime remaining_;
  QTimer readingDue_;
  CountHandOver handOver_;
  BackgroundJob job_;  // last, so that its threads end before what they hand over to goes
};
