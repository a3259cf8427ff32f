// What a count's thread hands to the window's thread: the latest share of the work done and, at
// the end, the lines or the failure.
#pragma once

#include <cstdint>
#include <exception>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

// Behind a lock of its own, which ThreadSanitizer sees. Handing over allocates nothing, so the
// count's thread cannot fail at it, even out of memory.
class CountHandOver {
 public:
  // What the window's thread takes in one go.
  struct Reports {
    std::optional<double> share;  // the latest, when one came
    bool finished = false;
    std::vector<std::string> lines;
    std::exception_ptr failure;
  };

  // Keeps the reports of this count from now on, and drops those of every other; 0 keeps none.
  void Follow(std::uint64_t count);
  Reports Take();

  // From the count's thread.
  void Progress(std::uint64_t count, double share) noexcept;
  void Finish(std::uint64_t count, std::vector<std::string>&& lines,
              std::exception_ptr failure) noexcept;

 private:
  std::mutex mutex_;
  std::uint64_t followed_ = 0;
  Reports reports_;
};
