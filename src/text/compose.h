#pragma once
// Text put in composed form, as far as the letters of the Latin alphabets go: a letter followed
// by a combining mark becomes the one character that stands for both ("e" and U+0301 become
// "é"), again for a second mark ("ẹ" and U+0302 become "ệ"). Everything else is left as it is.
#include <string>
#include <string_view>

namespace songbin {

// The composed character of `base` and `mark`, or 0 when there is none.
char32_t ComposedPair(char32_t base, char32_t mark);

// Whether UTF-8 text holds a combining mark that composing may take; most text holds none, and
// is its own composed form.
bool HoldsCombiningMark(std::string_view utf8);

// UTF-8 text with each such pair composed; bytes that are not UTF-8 are kept as they are.
std::string Composed(std::string_view utf8);

}  // namespace songbin
