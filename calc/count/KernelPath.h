// Which kernel does the trial divisions: the widest one the processor and the operating
// system support, chosen at run time so that one generic x86-64 binary runs everywhere.
#pragma once

#include <string_view>

#include "calc/count/TrialKernel.h"

namespace calc {

// The emulated paths run the vector kernels' source built against SIMDe, as plain code: slower
// than the plain path and never chosen for a count, they let every host test those kernels.
enum class KernelPath { kDefault, kAvx2, kAvx512, kAvx2Emulated, kAvx512Emulated };

inline constexpr KernelPath kAllKernelPaths[] = {KernelPath::kDefault, KernelPath::kAvx2,
                                                 KernelPath::kAvx512, KernelPath::kAvx2Emulated,
                                                 KernelPath::kAvx512Emulated};

bool IsSupported(KernelPath path);

std::string_view KernelPathName(KernelPath path);

// The kernel for a supported path.
TrialKernel KernelFor(KernelPath path);

}  // namespace calc
