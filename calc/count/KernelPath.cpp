/*
 * Keeps one table of kernel paths, built on first use, and answers every question about a path
 * from its row. MakeRows gathers the builds by id into files and gives each file a native and an
 * emulated row, whether or not both builds exist. A KernelPath is just an index into that table,
 * so the row order must not change while the program runs.
 */
#include "calc/count/KernelPath.h"

#include <algorithm>
#include <string>

namespace calc {

// Every build of a vector kernel file that calc/CMakeLists.txt made, one a line.
#define VORDALIN_KERNEL_BUILT(descriptor) extern const KernelDescriptor descriptor;
#include "calc/count/KernelBuilds.inc"
#undef VORDALIN_KERNEL_BUILT

namespace {

// Must stay row 0, which KernelPath::kDefault names. Its supported() is true everywhere, so a
// choice of path can end here.
constexpr KernelDescriptor kPlain{.name = "default",
                                  .id = "Default",
                                  .feature = "",
                                  .lanes = 0,
                                  .rank = 0,
                                  .supported = +[] { return true; },
                                  .kernel = TrialSums_default,
                                  .emulated = false};

// Owns its name and id, since the emulated rows lengthen theirs; the string views handed out point
// into these strings.
struct PathRow {
  std::string name;
  std::string id;
  const KernelDescriptor* file;   // the build's, or the other build's where this one is missing
  const KernelDescriptor* built;  // null where the build lacks this path
  bool emulated;
};

// The plain path, then every file's native path, then their emulated twins, in the order of
// calc/CMakeLists.txt.
std::vector<PathRow> MakeRows() {
  const std::vector<const KernelDescriptor*> builds = {
#define VORDALIN_KERNEL_BUILT(descriptor) &descriptor,
#include "calc/count/KernelBuilds.inc"
#undef VORDALIN_KERNEL_BUILT
  };
  std::vector<const KernelDescriptor*> files;
  for (const KernelDescriptor* build : builds) {
    // The first build with an id stands for the file, and its rank, lanes and feature serve both
    // rows.
    if (std::none_of(files.begin(), files.end(),
                     [&](const KernelDescriptor* file) { return file->id == build->id; })) {
      files.push_back(build);
    }
  }
  std::vector<PathRow> rows = {
      {std::string(kPlain.name), std::string(kPlain.id), &kPlain, &kPlain, false}};
  // With files A and B the rows are 0 plain, 1 A, 2 B, 3 A emulated, 4 B emulated.
  for (const bool emulated : {false, true}) {
    for (const KernelDescriptor* file : files) {
      PathRow row{std::string(file->name), std::string(file->id), file, nullptr, emulated};
      if (emulated) {
        row.name += " emulated";
        row.id += "Emulated";
      }
      for (const KernelDescriptor* build : builds) {
        if (build->id == file->id && build->emulated == emulated) row.built = build;
      }
      rows.push_back(std::move(row));
    }
  }
  return rows;
}

const std::vector<PathRow>& Rows() {
  static const std::vector<PathRow> rows = MakeRows();
  return rows;
}

// Unchecked: the path's row must be below Rows().size().
const PathRow& RowOf(KernelPath path) { return Rows()[path.Row()]; }

}  // namespace

std::span<const KernelPath> AllKernelPaths() {
  static const std::vector<KernelPath> paths = [] {
    std::vector<KernelPath> all;
    for (std::size_t row = 0; row < Rows().size(); ++row) all.emplace_back(row);
    return all;
  }();
  return paths;
}

std::vector<KernelPath> VectorPathsFastestFirst(bool emulated) {
  std::vector<KernelPath> paths;
  for (KernelPath path : AllKernelPaths()) {
    // The plain path counts as not emulated, so it has to be left out by name.
    if (path != KernelPath::kDefault && IsEmulated(path) == emulated) paths.push_back(path);
  }
  // Stable, so files of equal rank keep their table order.
  std::stable_sort(paths.begin(), paths.end(), [](KernelPath a, KernelPath b) {
    return RowOf(a).file->rank > RowOf(b).file->rank;
  });
  return paths;
}

bool IsSupported(KernelPath path) {
  const PathRow& row = RowOf(path);
  return row.built != nullptr && row.built->supported();
}

bool IsEmulated(KernelPath path) { return RowOf(path).emulated; }

std::string_view KernelPathName(KernelPath path) { return RowOf(path).name; }

std::string_view KernelPathId(KernelPath path) { return RowOf(path).id; }

std::string_view KernelPathFeature(KernelPath path) { return RowOf(path).file->feature; }

std::uint32_t KernelPathLanes(KernelPath path) { return RowOf(path).file->lanes; }

TrialKernel KernelFor(KernelPath path) {
  const PathRow& row = RowOf(path);
  // Tests the build alone, not the processor, so ask IsSupported first.
  return row.built != nullptr ? row.built->kernel : TrialSums_default;
}

}  // namespace calc
