#include "records/search_match.h"

#include <algorithm>
#include <array>
#include <cstdint>

#include "text/codepage.h"

namespace songbin {

namespace {

// The upper-casing as a table: the scan matches every record, so each character costs one look.
const std::array<std::uint8_t, 256>& UpperTable() {
  static const std::array<std::uint8_t, 256> table = [] {
    std::array<std::uint8_t, 256> t{};
    for (int byte = 0; byte < 256; ++byte) t[byte] = UpperCase(static_cast<std::uint8_t>(byte));
    return t;
  }();
  return table;
}

}  // namespace

bool FieldMatches(std::string_view field, std::string_view pattern) {
  if (field.empty()) return false;
  if (pattern.empty()) return true;
  const auto& upper = UpperTable();
  const auto same = [&upper](char a, char b) {
    return upper[static_cast<std::uint8_t>(a)] == upper[static_cast<std::uint8_t>(b)];
  };
  return std::search(field.begin(), field.end(), pattern.begin(), pattern.end(), same) !=
         field.end();
}

}  // namespace songbin
