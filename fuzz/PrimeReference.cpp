#include "fuzz/PrimeReference.h"

#include <algorithm>
#include <cstddef>
#include <numeric>
#include <thread>
#include <vector>

namespace fuzz {
namespace {

constexpr std::int64_t kLimit = 2147483648;  // every 32-bit n is below it
constexpr std::int64_t kBlock = 4096;        // the primes below each multiple of it are kept
constexpr std::int64_t kSpan = 64 * kBlock;  // sieved at once while the table is built
constexpr std::int64_t kRootBound = 46341;   // its square exceeds kLimit

std::vector<std::int64_t> OddPrimesBelow(std::int64_t bound) {
  std::vector<bool> composite(static_cast<std::size_t>(bound));
  std::vector<std::int64_t> primes;
  for (std::int64_t p = 3; p < bound; p += 2) {
    if (composite[static_cast<std::size_t>(p)]) continue;
    primes.push_back(p);
    for (std::int64_t m = p * p; m < bound; m += 2 * p)
      composite[static_cast<std::size_t>(m)] = true;
  }
  return primes;
}

// The primality of the odd numbers in [low, end), low even, by crossing off odd multiples.
class Segment {
 public:
  Segment()
      : oddPrimes_(OddPrimesBelow(kRootBound)), oddIsPrime_(static_cast<std::size_t>(kSpan / 2)) {}

  void Sieve(std::int64_t low, std::int64_t end) {
    low_ = low;
    std::fill(oddIsPrime_.begin(), oddIsPrime_.end(), 1);
    if (low == 0) oddIsPrime_[0] = 0;  // 1
    for (const std::int64_t p : oddPrimes_) {
      if (p * p >= end) break;
      std::int64_t m = std::max(p * p, (low + p - 1) / p * p);
      if (m % 2 == 0) m += p;
      for (; m < end; m += 2 * p) oddIsPrime_[Index(m)] = 0;
    }
  }

  // The odd primes in [from, to), both even and within the range last sieved.
  int Count(std::int64_t from, std::int64_t to) const {
    return static_cast<int>(
        std::count(oddIsPrime_.begin() + Index(from), oddIsPrime_.begin() + Index(to), 1));
  }

 private:
  std::ptrdiff_t Index(std::int64_t x) const { return static_cast<std::ptrdiff_t>((x - low_) / 2); }

  std::vector<std::int64_t> oddPrimes_;
  std::vector<char> oddIsPrime_;
  std::int64_t low_ = 0;
};

class Table {
 public:
  // below_[i] counts the primes below i · kBlock, except that below_[0] already holds
  // the prime 2: the table is only asked about n ≥ 2. The spans are shared out among
  // threads, as one sieve of all 32-bit numbers takes seconds.
  Table() : below_(static_cast<std::size_t>(kLimit / kBlock) + 1, 1) {
    constexpr std::int64_t spans = kLimit / kSpan;
    const std::int64_t workers = std::max(1u, std::thread::hardware_concurrency());
    {
      std::vector<std::jthread> threads;
      for (std::int64_t w = 0; w < workers; ++w) {
        threads.emplace_back([this, w, workers] {
          Segment segment;
          for (std::int64_t span = w; span < spans; span += workers) CountSpan(segment, span);
        });
      }
    }
    std::partial_sum(below_.begin(), below_.end(), below_.begin());
  }

  std::int32_t UpTo(std::int64_t n) {
    const std::int64_t end = n % 2 == 1 ? n + 1 : n;  // the odd numbers up to n are below it
    const std::int64_t low = end / kBlock * kBlock;
    segment_.Sieve(low, end);
    return below_[static_cast<std::size_t>(low / kBlock)] + segment_.Count(low, end);
  }

 private:
  void CountSpan(Segment& segment, std::int64_t span) {
    const std::int64_t low = span * kSpan;
    segment.Sieve(low, low + kSpan);
    for (std::int64_t from = low; from < low + kSpan; from += kBlock) {
      below_[static_cast<std::size_t>(from / kBlock) + 1] = segment.Count(from, from + kBlock);
    }
  }

  Segment segment_;
  std::vector<std::int32_t> below_;
};

}  // namespace

std::int32_t PrimesUpTo(std::int32_t n) {
  if (n < 2) return 0;
  static Table table;
  return table.UpTo(n);
}

}  // namespace fuzz
