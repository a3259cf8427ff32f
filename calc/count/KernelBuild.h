// How a kernel file is built. A vector kernel file is built twice: natively, its functions
// carrying their instruction set (VORDALIN_KERNEL_ISA, defined before this header) in target
// attributes, and with VORDALIN_EMULATED_KERNEL against SIMDe, as plain code that any processor
// runs: the emulated path, by which every host tests the kernel's source. The portable kernel
// names no instruction set and is built once.
#pragma once

#if defined(VORDALIN_EMULATED_KERNEL)
#define VORDALIN_KERNEL_TARGET
#define VORDALIN_KERNEL_NAME(name) name##_emulated
#define VORDALIN_KERNEL_BUILD emulated
#elif defined(VORDALIN_KERNEL_ISA)
#define VORDALIN_KERNEL_TARGET __attribute__((target(VORDALIN_KERNEL_ISA)))
#define VORDALIN_KERNEL_NAME(name) name
#define VORDALIN_KERNEL_BUILD native
#else
#define VORDALIN_KERNEL_TARGET
#define VORDALIN_KERNEL_NAME(name) name
#define VORDALIN_KERNEL_BUILD native
#endif

// The descriptor (TrialKernel.h) a vector kernel file registers, after its entry (TrialTiles.h):
// `isa` names the file (TrialKernel_<isa>.cpp), its entry (TrialSums_<isa>) and its line in
// calc/CMakeLists.txt; `probe`, whether this processor runs the native build, is compiled there
// alone. An object of one tile size alone (VORDALIN_TILE_REGISTERS) registers nothing.
#if defined(VORDALIN_EMULATED_KERNEL)
#define VORDALIN_KERNEL_SUPPORTED(probe) +[] { return true; }
#define VORDALIN_KERNEL_EMULATED true
#else
#define VORDALIN_KERNEL_SUPPORTED(probe) +[] { return static_cast<bool>(probe); }
#define VORDALIN_KERNEL_EMULATED false
#endif
#if defined(VORDALIN_TILE_REGISTERS)
#define VORDALIN_KERNEL_DESCRIPTOR(isa, Isa, pathName, pathId, pathRank, probe) static_assert(true)
#else
#define VORDALIN_KERNEL_DESCRIPTOR(isa, Isa, pathName, pathId, pathRank, probe)             \
  extern const KernelDescriptor VORDALIN_KERNEL_NAME(kKernelDescriptor_##isa);              \
  constinit const KernelDescriptor VORDALIN_KERNEL_NAME(kKernelDescriptor_##isa) {          \
    .name = pathName, .id = pathId, .feature = VORDALIN_KERNEL_ISA, .lanes = kLanesOf<Isa>, \
    .rank = pathRank, .supported = VORDALIN_KERNEL_SUPPORTED(probe),                        \
    .kernel = VORDALIN_KERNEL_NAME(TrialSums_##isa), .emulated = VORDALIN_KERNEL_EMULATED   \
  }
#endif
