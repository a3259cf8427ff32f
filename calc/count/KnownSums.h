// The known-answer check a kernel passes before a count first uses its path: a miscompiled
// kernel or a faulty processor then costs speed, never a wrong count.
#pragma once

#include <span>

#include "calc/count/KernelPath.h"
#include "calc/count/TrialKernel.h"

namespace calc {

// Whether the kernel gives the plain divisor sum of every x in a fixed set: squares and their
// neighbours, runs with masked trials of every kind, members of every wheel class, the first
// wrap of the sum and the top of the range.
bool GivesKnownSums(TrialKernel kernel);

// The first supported path of fastestFirst whose kernel, as kernelOf gives it, passes the
// check; the plain path if none does.
KernelPath FirstSoundPath(std::span<const KernelPath> fastestFirst,
                          TrialKernel (*kernelOf)(KernelPath));

// The choice of path: the fastest supported native path whose kernel passes the check, or the
// plain path. Checks each time it is asked (a range up to 210² and a few windows, milliseconds):
// a program makes it once, before its first count (CountPrimes.cpp).
KernelPath ChooseKernelPath();

}  // namespace calc
