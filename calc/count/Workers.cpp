/*
 * Runs work on the calling thread and on helpers that sleep between rounds. Run publishes the work
 * under mutex_ and raises round_; helpers below wanted_ run it, and the last one done wakes Run.
 * Calls to Run must not overlap.
 */
#include "calc/count/Workers.h"

#include <algorithm>
#include <system_error>

namespace calc {

Workers::Workers(unsigned most) : most_(std::max(most, 1u)) {}

Workers::~Workers() {
  for (std::jthread& helper : helpers_) helper.request_stop();
}  // the helpers' destructors wait for them

void Workers::Help(std::stop_token stop, unsigned index, std::uint64_t seen) {
  std::unique_lock lock(mutex_);
  for (;;) {
    if (!changed_.wait(lock, stop, [&] { return round_ != seen; })) return;
    seen = round_;
    // Not counted in running_, so it only marks the round as seen.
    if (index >= wanted_) continue;
    const std::function<void()>& work = *work_;
    lock.unlock();
    work();
    lock.lock();
    if (--running_ == 0) changed_.notify_all();
  }
}

void Workers::Run(unsigned count, const std::function<void()>& work) {
  // With most_ 5, a count of 9 gives 4 helpers; 0 counts as 1 and gives none.
  const unsigned wanted = std::min(std::max(count, 1u), most_) - 1;
  while (helpers_.size() < wanted) {
    try {
      // The rounds so far are not the new helper's: only this thread changes round_.
      const auto index = static_cast<unsigned>(helpers_.size());
      helpers_.emplace_back(
          [this, index, seen = round_](std::stop_token stop) { Help(stop, index, seen); });
    } catch (const std::system_error&) {
      // Later rounds then don't try again to start threads.
      most_ = static_cast<unsigned>(helpers_.size()) + 1;
      break;
    }
  }
  {
    const std::lock_guard lock(mutex_);
    work_ = &work;
    wanted_ = std::min(wanted, static_cast<unsigned>(helpers_.size()));
    running_ = wanted_;
    ++round_;
  }
  changed_.notify_all();
  work();
  std::unique_lock lock(mutex_);
  // The helpers use the caller's work by reference, so it must outlive their calls.
  changed_.wait(lock, [&] { return running_ == 0; });
}

}  // namespace calc
