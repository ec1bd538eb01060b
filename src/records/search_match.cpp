#include "records/search_match.h"

#include <string>

#include "platform/codepage.h"

namespace songbin {

bool FieldMatches(std::string_view field, std::string_view pattern) {
  if (field.empty()) return false;
  if (pattern.empty()) return true;
  if (pattern.size() > field.size()) return false;
  return UpperCase(field).find(UpperCase(pattern)) != std::string::npos;
}

}  // namespace songbin
