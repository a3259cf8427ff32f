#include "calc/count/TrialPath.h"

namespace calc {

// __builtin_cpu_supports also checks, through XGETBV, that the operating system saves
// the wide registers, so a supported path is one that can run.
bool IsSupported(TrialPath path) {
  switch (path) {
    case TrialPath::kDefault:
      return true;
#if defined(VORDALIN_X86_KERNELS)
    case TrialPath::kAvx2:
      return __builtin_cpu_supports("avx2");
    case TrialPath::kAvx512:
      return __builtin_cpu_supports("avx512f");
#else
    case TrialPath::kAvx2:
    case TrialPath::kAvx512:
      return false;
#endif
  }
  return false;
}

TrialPath FastestTrialPath() {
  static const TrialPath fastest = IsSupported(TrialPath::kAvx512) ? TrialPath::kAvx512
                                   : IsSupported(TrialPath::kAvx2) ? TrialPath::kAvx2
                                                                   : TrialPath::kDefault;
  return fastest;
}

std::string_view TrialPathName(TrialPath path) {
  switch (path) {
    case TrialPath::kDefault:
      return "default";
    case TrialPath::kAvx2:
      return "AVX2";
    case TrialPath::kAvx512:
      return "AVX-512";
  }
  return "unknown";
}

TrialKernel KernelFor(TrialPath path) {
  switch (path) {
#if defined(VORDALIN_X86_KERNELS)
    case TrialPath::kAvx2:
      return TrialSums_avx2;
    case TrialPath::kAvx512:
      return TrialSums_avx512;
#endif
    default:
      return TrialSums_default;
  }
}

}  // namespace calc
