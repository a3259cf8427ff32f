// Which kernel does the trial divisions: the widest one the processor and the operating
// system support, chosen at run time so that one generic x86-64 binary runs everywhere.
#pragma once

#include <string_view>

#include "calc/count/TrialKernel.h"

namespace calc {

enum class TrialPath { kDefault, kAvx2, kAvx512 };

inline constexpr TrialPath kAllTrialPaths[] = {TrialPath::kDefault, TrialPath::kAvx2,
                                               TrialPath::kAvx512};

bool IsSupported(TrialPath path);

// Asked once; the answer cannot change while the program runs.
TrialPath FastestTrialPath();

std::string_view TrialPathName(TrialPath path);

// The kernel for a supported path.
TrialKernel KernelFor(TrialPath path);

}  // namespace calc
