// A count's threads: started once, where a step of the count first asks for more than this
// one, and kept for its later steps (the plan, the work model, the chunks).
#pragma once

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <stop_token>
#include <thread>
#include <vector>

namespace calc {

class Workers {
 public:
  // At most `most` threads, this one among them, most ≥ 1.
  explicit Workers(unsigned most);
  ~Workers();
  Workers(const Workers&) = delete;
  Workers& operator=(const Workers&) = delete;

  unsigned Most() const { return most_; }

  // Runs work() on this thread and on up to min(count, Most()) − 1 more; returns once every
  // one has ended. Threads are started here, on this thread, so that they inherit its
  // priority; out of threads, the ones running share the work.
  void Run(unsigned count, const std::function<void()>& work);

 private:
  void Help(std::stop_token stop, unsigned index, std::uint64_t seen);

  unsigned most_;
  std::mutex mutex_;
  std::condition_variable_any changed_;
  const std::function<void()>* work_ = nullptr;
  std::uint64_t round_ = 0;  // one more for each Run
  unsigned wanted_ = 0;      // the helpers the round runs on: indexes 0 … wanted_ − 1
  unsigned running_ = 0;     // those of them not done yet
  std::vector<std::jthread> helpers_;
};

}  // namespace calc
