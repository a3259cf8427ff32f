// The parts of a wheel group: the members of a run that try the same c. In the long runs a
// dense group splits by its members' coprime tables (Coprimes.h).
#pragma once

#include <bit>
#include <cstdint>

#include "calc/count/Coprimes.h"
#include "calc/count/Wheel.h"

namespace calc {

// Members of one group that try the same c: in a group that splits, those whose coprime tables
// are `coprimeTables`, which skip every c sharing a prime with one of them; otherwise all of
// them, with no tables.
struct Part {
  std::uint32_t group;
  std::uint32_t coprimeTables;
};

// A group's parts: all its members, or where it splits one part for each set of tables that
// has one (Wheel.h), those coprime to the most tables first.
struct GroupParts {
  std::uint32_t group;
  std::uint32_t own;  // bit s: a part of the tables s
  std::uint32_t count;

  struct Iterator {
    std::uint32_t group;
    std::uint32_t left;  // the parts still to come, the highest bit next
    Part operator*() const {
      return Part{group, static_cast<std::uint32_t>(std::bit_width(left)) - 1};
    }
    Iterator& operator++() {
      left &= ~(std::uint32_t{1} << (std::bit_width(left) - 1));
      return *this;
    }
    bool operator!=(const Iterator& other) const { return left != other.left; }
  };
  Iterator begin() const { return Iterator{group, own}; }
  Iterator end() const { return Iterator{group, 0}; }
};
constexpr GroupParts PartsOf(std::uint32_t group) {
  return GroupParts{group, OwnPartsOf(group), PartCountOf(group)};
}

// The place of a part among its group's, in the order of PartsOf.
constexpr std::uint32_t PlaceOfPart(const Part& part) {
  return PartPlaceOf(part.group, part.coprimeTables);
}

}  // namespace calc
