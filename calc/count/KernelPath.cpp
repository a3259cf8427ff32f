/*
 * Answers for each path whether it can run, what it is called and which function does its trials.
 * The build's macros settle which kernels exist, and IsSupported adds the processor's own answer
 * at run time. KernelFor does not ask the processor, so a caller checks IsSupported first.
 */
#include "calc/count/KernelPath.h"

namespace calc {

// __builtin_cpu_supports also checks, through XGETBV, that the operating system saves
// the wide registers, so a supported path is one that can run.
bool IsSupported(KernelPath path) {
  switch (path) {
    case KernelPath::kDefault:
      return true;
#if defined(VORDALIN_X86_KERNELS)
    case KernelPath::kAvx2:
      return __builtin_cpu_supports("avx2");
    case KernelPath::kAvx512:
      return __builtin_cpu_supports("avx512f");
#else
    case KernelPath::kAvx2:
    case KernelPath::kAvx512:
      return false;
#endif
    // Plain code needs no processor feature, so the build alone decides.
    case KernelPath::kAvx2Emulated:
    case KernelPath::kAvx512Emulated:
#if defined(VORDALIN_EMULATED_KERNELS)
      return true;
#else
      return false;
#endif
  }
  return false;
}

std::string_view KernelPathName(KernelPath path) {
  switch (path) {
    case KernelPath::kDefault:
      return "default";
    case KernelPath::kAvx2:
      return "AVX2";
    case KernelPath::kAvx512:
      return "AVX-512";
    case KernelPath::kAvx2Emulated:
      return "AVX2 emulated";
    case KernelPath::kAvx512Emulated:
      return "AVX-512 emulated";
  }
  return "unknown";
}

TrialKernel KernelFor(KernelPath path) {
  switch (path) {
#if defined(VORDALIN_X86_KERNELS)
    case KernelPath::kAvx2:
      return TrialSums_avx2;
    case KernelPath::kAvx512:
      return TrialSums_avx512;
#endif
#if defined(VORDALIN_EMULATED_KERNELS)
    case KernelPath::kAvx2Emulated:
      return TrialSums_avx2_emulated;
    case KernelPath::kAvx512Emulated:
      return TrialSums_avx512_emulated;
#endif
    // Paths whose kernels are not built in land here too, so the result is never null and the sums
    // stay the same.
    default:
      return TrialSums_default;
  }
}

}  // namespace calc
