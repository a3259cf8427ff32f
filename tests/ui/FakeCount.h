// A count and a clock that a window test drives itself. Small N are answered at once with the
// library's count, so the lines the window shows are the real ones; any other count waits on
// its thread until the test sets its progress and ends it with K or a failure, or until it is
// asked to stop. The clock stands still until the test moves it.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <exception>
#include <memory>
#include <mutex>
#include <optional>
#include <stop_token>
#include <vector>

#include "calc/CountPrimes.h"
#include "ui/RunningCount.h"

class FakeCounter {
 public:
  // Counts up to this N end at once.
  static constexpr std::int32_t kAnsweredUpTo = 100000;
  // The work of a held count, so that a share is exact in tenths of a thousandth.
  static constexpr std::uint64_t kWork = 1000000;

  CountTools::Counter Counter() {
    return [state = state_](std::int32_t N, calc::Progress& progress, std::stop_token stop) {
      return state->Count(N, progress, std::move(stop));
    };
  }

  // How many counts have reached the counter so far.
  int Calls() const {
    std::lock_guard lock(state_->mutex);
    return static_cast<int>(state_->calls.size());
  }
  // Once the count numbered `call` (from 0, held or not) has reached the counter's thread.
  bool WaitForCall(int call) {
    return state_->WaitFor([&] { return state_->Has(call); });
  }
  // Once the count has left the counter.
  bool WaitForReturn(int call) {
    return state_->WaitFor([&] { return state_->Has(call) && state_->calls[call].returned; });
  }
  std::int32_t N(int call) const {
    std::lock_guard lock(state_->mutex);
    return state_->calls.at(call).N;
  }
  bool StopRequested(int call) const {
    std::lock_guard lock(state_->mutex);
    return state_->calls.at(call).stop.stop_requested();
  }

  // The share of a held count's work done, which only grows.
  void SetShare(int call, double share) {
    std::lock_guard lock(state_->mutex);
    Call& c = state_->calls.at(call);
    const auto done = static_cast<std::uint64_t>(share * kWork + 0.5);
    if (c.progress != nullptr && done > c.done) c.progress->Add(done - c.done);
    c.done = done;
  }
  // A held count that goes on after a stop until the test ends it, as one that has not yet
  // seen the stop does.
  void IgnoreStop(int call) {
    Set(call, [](Call& c) { c.ignoresStop = true; });
  }
  void End(int call, std::int32_t K) {
    Set(call, [K](Call& c) { c.K = K; });
  }
  void Fail(int call, std::exception_ptr failure) {
    Set(call, [&](Call& c) { c.failure = std::move(failure); });
  }
  // Lets every held count go, so that the window can end.
  void ReleaseAll() {
    std::lock_guard lock(state_->mutex);
    for (Call& c : state_->calls) c.ignoresStop = false;
    state_->released = true;
    state_->changed.notify_all();
  }

 private:
  struct Call {
    Call(std::int32_t n, std::stop_token s) : N(n), stop(std::move(s)) {}

    std::int32_t N;
    std::stop_token stop;
    calc::Progress* progress = nullptr;  // while the count is in the counter
    std::uint64_t done = 0;
    bool ignoresStop = false;
    std::optional<std::int32_t> K;
    std::exception_ptr failure;
    bool returned = false;
  };

  struct State {
    mutable std::mutex mutex;
    std::condition_variable_any changed;
    std::vector<Call> calls;
    bool released = false;

    bool Has(int call) const { return call < static_cast<int>(calls.size()); }

    template <typename Condition>
    bool WaitFor(Condition condition) {
      std::unique_lock lock(mutex);
      // Only a guard: the count's thread reaches the counter as soon as it runs.
      return changed.wait_for(lock, std::chrono::seconds(20), condition);
    }

    std::optional<std::int32_t> Count(std::int32_t N, calc::Progress& progress,
                                      std::stop_token stop) {
      std::unique_lock lock(mutex);
      const std::size_t index = calls.size();
      calls.emplace_back(N, stop);
      changed.notify_all();
      if (N <= kAnsweredUpTo) {
        lock.unlock();
        const std::int32_t K = calc::CountPrimes(N);
        lock.lock();
        calls[index].returned = true;
        changed.notify_all();
        return K;
      }
      progress.Begin(kWork - 1);
      calls[index].progress = &progress;
      const auto ended = [&] {
        const Call& c = calls[index];
        return c.K || c.failure || released || (!c.ignoresStop && c.stop.stop_requested());
      };
      // Woken by the test, or by the stop itself unless it is to be ignored.
      while (!ended()) {
        if (calls[index].ignoresStop) {
          changed.wait(lock);
        } else {
          changed.wait(lock, stop, ended);
        }
      }
      Call& c = calls[index];
      c.progress = nullptr;
      c.returned = true;
      changed.notify_all();
      if (c.failure) std::rethrow_exception(c.failure);
      if (c.K) progress.Add(kWork - c.done);
      return c.K;
    }
  };

  template <typename Change>
  void Set(int call, Change change) {
    std::lock_guard lock(state_->mutex);
    change(state_->calls.at(call));
    state_->changed.notify_all();
  }

  std::shared_ptr<State> state_ = std::make_shared<State>();
};

// A steady clock the test moves.
class FakeClock {
 public:
  CountTools::Clock Clock() {
    return [now = now_] { return *now; };
  }
  void Move(std::chrono::steady_clock::duration by) { *now_ += by; }

 private:
  std::shared_ptr<std::chrono::steady_clock::time_point> now_ =
      std::make_shared<std::chrono::steady_clock::time_point>();
};
