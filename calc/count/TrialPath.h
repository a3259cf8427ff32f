// Which kernel does the trial divisions: the widest one the processor and the operating
// system support, chosen at run time so that one generic x86-64 binary runs everywhere.
#pragma once

#include <string_view>

#include "calc/count/TrialKernel.h"

namespace calc {

// The emulated paths run the vector kernels' source built against SIMDe, as plain code: slower
// than the plain path and never chosen for a count, they let every host test those kernels.
enum class TrialPath { kDefault, kAvx2, kAvx512, kAvx2Emulated, kAvx512Emulated };

inline constexpr TrialPath kAllTrialPaths[] = {TrialPath::kDefault, TrialPath::kAvx2,
                                               TrialPath::kAvx512, TrialPath::kAvx2Emulated,
                                               TrialPath::kAvx512Emulated};

bool IsSupported(TrialPath path);

// The fastest supported native path whose kernel gives the known sums (KnownSums.h), or the
// plain path. Asked once; the answer cannot change while the program runs.
TrialPath FastestTrialPath();

std::string_view TrialPathName(TrialPath path);

// The kernel for a supported path.
TrialKernel KernelFor(TrialPath path);

}  // namespace calc
