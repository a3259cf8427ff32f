// What a count's thread hands to the window's thread at its end: K or the failure.
#pragma once

#include <cstdint>
#include <exception>
#include <mutex>
#include <optional>

// Behind a lock of its own, which ThreadSanitizer sees. Handing over allocates nothing, so the
// count's thread cannot fail at it, even out of memory.
class CountHandOver {
 public:
  struct End {
    std::optional<std::int32_t> K;  // none when the counter gave up
    std::exception_ptr failure;
  };

  // Keeps the end of this generation of count from now on, and drops that of every other;
  // 0 keeps none.
  void Follow(std::uint64_t generation);
  // The end of the followed count, once it has come; taken only once.
  std::optional<End> Take();

  // From the count's thread.
  void Finish(std::uint64_t generation, std::optional<std::int32_t> K,
              std::exception_ptr failure) noexcept;

 private:
  std::mutex mutex_;
  std::uint64_t followed_ = 0;
  std::optional<End> end_;
};
