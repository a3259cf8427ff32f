#include "ui/BackgroundJob.h"

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <utility>

namespace {

// Threads the count creates inherit the raised nice value of the thread that creates them.
constexpr int kNiceIncrement = 10;

void LowerThisThreadsPriority() {
  const id_t thread = static_cast<id_t>(gettid());
  const int nice = getpriority(PRIO_PROCESS, thread);
  // Failing leaves the job at normal priority, which is slower for the desktop but correct.
  (void)setpriority(PRIO_PROCESS, thread, nice + kNiceIncrement);
}

}  // namespace

BackgroundJob::~BackgroundJob() {
  Stop();
  for (Thread& t : stopping_) t.thread.join();
}

void BackgroundJob::Run(Job job) {
  Stop();
  auto done = std::make_shared<std::atomic<bool>>(false);
  running_.thread = std::jthread([job = std::move(job), done](std::stop_token stop) {
    LowerThisThreadsPriority();
    job(stop);
    done->store(true);
  });
  running_.done = std::move(done);
}

void BackgroundJob::Stop() {
  JoinFinished();
  if (!running_.thread.joinable()) return;
  running_.thread.request_stop();
  stopping_.push_back(std::move(running_));
  running_ = Thread{};
}

void BackgroundJob::JoinFinished() {
  std::erase_if(stopping_, [](Thread& t) {
    if (!t.done->load()) return false;
    t.thread.join();
    return true;
  });
}
