// The cores' clock, read off a chain of dependent integer adds: each add waits for the one
// before, one a cycle, so the chain's length over its time is the clock, with no performance
// counters (a virtual machine often has none).
#pragma once

namespace bench {

// The mean clock in Hz of `threads` threads running the chain at once, each its quickest of a
// few rounds; 0 where this processor has no chain written for it.
double MeasuredClockHz(unsigned threads);

}  // namespace bench
