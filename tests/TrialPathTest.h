// A fixture that runs a test once for each trial path: a path this CPU lacks shows up as
// skipped, never silently dropped.
#pragma once

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "calc/count/TrialPath.h"

namespace calc {
// The path's name in test output, for GoogleTest to find by argument lookup.
inline void PrintTo(TrialPath path, std::ostream* out) { *out << TrialPathName(path); }
}  // namespace calc

class PerTrialPath : public testing::TestWithParam<calc::TrialPath> {
 protected:
  void SetUp() override {
    if (!calc::IsSupported(Path())) {
      GTEST_SKIP() << "this CPU has no " << calc::TrialPathName(Path()) << " path";
    }
  }

  calc::TrialPath Path() const { return GetParam(); }
};

// The path's name as a test's name, and as the slow test's choice of path takes it.
inline std::string TrialPathId(calc::TrialPath path) {
  switch (path) {
    case calc::TrialPath::kDefault:
      return "Default";
    case calc::TrialPath::kAvx2:
      return "Avx2";
    case calc::TrialPath::kAvx512:
      return "Avx512";
    case calc::TrialPath::kAvx2Emulated:
      return "Avx2Emulated";
    case calc::TrialPath::kAvx512Emulated:
      return "Avx512Emulated";
  }
  return "Unknown";
}

inline bool IsEmulated(calc::TrialPath path) {
  return path == calc::TrialPath::kAvx2Emulated || path == calc::TrialPath::kAvx512Emulated;
}

inline std::string TrialPathTestName(const testing::TestParamInfo<calc::TrialPath>& info) {
  return TrialPathId(info.param);
}
