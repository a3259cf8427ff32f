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
