/*
 * Ties each trial path to its kernel, its printed name and a test of whether it can run here.
 * IsSupported and KernelFor must stay under the same build macros, or a path reported as supported
 * would silently get the plain kernel.
 */
#include "calc/count/TrialPath.h"

#include "calc/count/KnownSums.h"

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
    // Emulated kernels ask nothing of the processor, so being built in is enough.
    case TrialPath::kAvx2Emulated:
    case TrialPath::kAvx512Emulated:
#if defined(VORDALIN_EMULATED_KERNELS)
      return true;
#else
      return false;
#endif
  }
  return false;
}

TrialPath FastestTrialPath() {
  // Widest first, as order is preference; the emulated paths stay out.
  static constexpr TrialPath kFastestFirst[] = {TrialPath::kAvx512, TrialPath::kAvx2};
  // A function-local static: the first call does the choosing, even with several threads calling
  // at once, and later calls only read the result.
  static const TrialPath fastest = FirstSoundPath(kFastestFirst, KernelFor);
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
    case TrialPath::kAvx2Emulated:
      return "AVX2 emulated";
    case TrialPath::kAvx512Emulated:
      return "AVX-512 emulated";
  }
  return "unknown";
}

TrialKernel KernelFor(TrialPath path) {
  // The processor is not checked here: on one without AVX-512, kAvx512 still yields
  // TrialSums_avx512 where that is built in, so IsSupported must come first.
  switch (path) {
#if defined(VORDALIN_X86_KERNELS)
    case TrialPath::kAvx2:
      return TrialSums_avx2;
    case TrialPath::kAvx512:
      return TrialSums_avx512;
#endif
#if defined(VORDALIN_EMULATED_KERNELS)
    case TrialPath::kAvx2Emulated:
      return TrialSums_avx2_emulated;
    case TrialPath::kAvx512Emulated:
      return TrialSums_avx512_emulated;
#endif
    // Takes kDefault and also each path whose kernel this build leaves out.
    default:
      return TrialSums_default;
  }
}

}  // namespace calc
