// One job at a time on a thread of its own, run below the window's priority so that the
// window and the rest of the desktop stay smooth while every core counts.
#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <stop_token>
#include <thread>
#include <vector>

class BackgroundJob {
 public:
  using Job = std::function<void(std::stop_token stop)>;

  BackgroundJob() = default;
  BackgroundJob(const BackgroundJob&) = delete;
  BackgroundJob& operator=(const BackgroundJob&) = delete;
  // Waits for every job, asked to stop, to end.
  ~BackgroundJob();

  // Asks the running job to stop and starts this one without waiting.
  void Run(Job job);
  // Asks the running job to stop without waiting; its thread is joined later.
  void Stop();

 private:
  struct Thread {
    std::shared_ptr<std::atomic<bool>> done;
    std::jthread thread;
  };

  void JoinFinished();

  std::vector<Thread> stopping_;
  Thread running_;
};
