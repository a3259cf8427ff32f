// How far a count has come, in trial divisions: the count writes it as it goes, and anyone may
// read it from any thread whenever they like. The count never waits for its readers.
#pragma once

#include <atomic>
#include <cstdint>

namespace calc {

class Progress {
 public:
  // The share of the work done, from 0 before the count starts; exactly 1 only once the count
  // has its result, so a stopped count never reads as done.
  double Share() const {
    const std::uint64_t done = Done();
    const std::uint64_t total = Total();
    return total == 0 ? 0.0 : static_cast<double>(done) / static_cast<double>(total);
  }
  std::uint64_t Done() const { return done_.load(std::memory_order_acquire); }
  std::uint64_t Total() const { return total_.load(std::memory_order_relaxed); }
  // How many times the count has told of its work so far: what it told as it went, whether or
  // not a reader had the CPU to see each report.
  std::uint64_t Reports() const { return reports_.load(std::memory_order_relaxed); }

  // From the count, before its work: one unit more than its trials, the last being the result.
  void Begin(std::uint64_t trials) {
    done_.store(0, std::memory_order_relaxed);
    reports_.store(0, std::memory_order_relaxed);
    total_.store(trials + 1, std::memory_order_release);
  }
  // From any of the count's threads. Released, so that a reader that sees the trials also
  // sees the total given before them.
  void Add(std::uint64_t trials) {
    reports_.fetch_add(1, std::memory_order_relaxed);
    done_.fetch_add(trials, std::memory_order_release);
  }
  // Once the result is there.
  void Finish() { Add(1); }

 private:
  std::atomic<std::uint64_t> done_{0};
  std::atomic<std::uint64_t> total_{0};
  std::atomic<std::uint64_t> reports_{0};
};

}  // namespace calc
