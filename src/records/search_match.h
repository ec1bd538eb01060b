#pragma once
// The search's matching rule, as a pure function of a field text and the search text.
#include <string_view>

namespace songbin {

// Whether the field text `field` (leading blanks already removed, its trailing blank fill kept)
// matches the search text `pattern` (exactly as typed). Both sides are upper-cased the way the
// program upper-cases everything; an empty field never matches; an empty search text matches
// every field that is not empty; otherwise the search text must occur in the field as a run of
// consecutive characters.
bool FieldMatches(std::string_view field, std::string_view pattern);

}  // namespace songbin
