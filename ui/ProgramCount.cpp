/*
 * Gives TForm1's default constructor the prime count and a clock that system time changes cannot
 * disturb.
 */
#include "ui/ProgramCount.h"

#include "calc/CountPrimes.h"

CountTools ProgramCount() {
  return {[](std::int32_t N, calc::Progress& progress, std::stop_token stop) {
            return calc::CountPrimes(N, progress, std::move(stop));
          },
          [] { return std::chrono::steady_clock::now(); }};
}
