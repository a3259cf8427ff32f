#include "ui/CountHandOver.h"

#include <utility>

void CountHandOver::Follow(std::uint64_t count) {
  std::lock_guard lock(mutex_);
  followed_ = count;
  reports_ = {};
}

CountHandOver::Reports CountHandOver::Take() {
  std::lock_guard lock(mutex_);
  return std::exchange(reports_, {});
}

void CountHandOver::Progress(std::uint64_t count, double share) noexcept {
  std::lock_guard lock(mutex_);
  if (count == followed_) reports_.share = share;
}

void CountHandOver::Finish(std::uint64_t count, std::vector<std::string>&& lines,
                           std::exception_ptr failure) noexcept {
  std::lock_guard lock(mutex_);
  if (count != followed_) return;
  reports_.finished = true;
  reports_.lines = std::move(lines);
  reports_.failure = std::move(failure);
}
