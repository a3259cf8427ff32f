// How many CPUs the count may spread over.
#pragma once

namespace calc {

// The CPUs this process may run on (its affinity mask), at least 1.
unsigned AvailableCpus();

}  // namespace calc
