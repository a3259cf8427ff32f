// A fixture that runs a test once for each trial path of the table: a path this CPU lacks shows
// up as skipped, never silently dropped.
#pragma once

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "calc/count/KernelPath.h"

namespace calc {
// The path's name in test output, for GoogleTest to find by argument lookup.
inline void PrintTo(KernelPath path, std::ostream* out) { *out << KernelPathName(path); }
}  // namespace calc

class PerKernelPath : public testing::TestWithParam<calc::KernelPath> {
 protected:
  void SetUp() override {
    if (!calc::IsSupported(Path())) {
      GTEST_SKIP() << "this CPU has no " << calc::KernelPathName(Path()) << " path";
    }
  }

  calc::KernelPath Path() const { return GetParam(); }
};

// The path's id as a test's name, and as the slow test's choice of path takes it.
inline std::string KernelPathTestName(const testing::TestParamInfo<calc::KernelPath>& info) {
  return std::string(calc::KernelPathId(info.param));
}
