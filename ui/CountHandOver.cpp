/*
 * One mutex-guarded slot carries a count's end across threads: Follow empties it, Finish fills it,
 * Take moves it out.
 */
#include "ui/CountHandOver.h"

#include <utility>

void CountHandOver::Follow(std::uint64_t generation) {
  std::lock_guard lock(mutex_);
  followed_ = generation;
  // An earlier count's untaken end would otherwise pass for the new one's.
  end_.reset();
}

std::optional<CountHandOver::End> CountHandOver::Take() {
  std::lock_guard lock(mutex_);
  return std::exchange(end_, std::nullopt);
}

void CountHandOver::Finish(std::uint64_t generation, std::optional<std::int32_t> K,
                           std::exception_ptr failure) noexcept {
  std::lock_guard lock(mutex_);
  if (generation != followed_) return;
  end_.emplace(End{K, std::move(failure)});
}
