// The parts of a wheel group: the members of a run that try the same c. In the long runs a
// dense group splits into its coprimes to the sieved primes (Coprimes.h) and the rest.
#pragma once

#include <cstdint>

#include "calc/count/Wheel.h"

namespace calc {

// Members of one group that try the same c: all of them, or in a group that splits, its
// coprimes or the rest.
struct Part {
  std::uint32_t group;
  bool coprimes;
};

// A group's parts, its coprimes first where it splits.
struct GroupParts {
  Part part[2];
  std::uint32_t count;

  const Part* begin() const { return part; }
  const Part* end() const { return part + count; }
};
constexpr GroupParts PartsOf(std::uint32_t group) {
  if (SplitsCoprimes(group)) return GroupParts{{Part{group, true}, Part{group, false}}, 2};
  return GroupParts{{Part{group, false}, Part{group, false}}, 1};
}

}  // namespace calc
