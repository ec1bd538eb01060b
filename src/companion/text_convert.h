#pragma once
// Field text between the CSV side (UTF-8) and the data file (code page 437 bytes).
#include <string>
#include <string_view>

#include "text/codepage_translit.h"

namespace songbin::companion {

// The transliteration table is the program's own (platform/codepage_translit.h): typed text and
// imported text become the same bytes.
using songbin::Converted;
using songbin::ToCp437;

// The bytes of a field as UTF-8, without trailing blanks; byte 0 is "\u2400", so that it comes
// back as it went out. Zero bytes at the end of a field of a record read short (the filling of
// the part the file does not hold) are dropped like blanks.
std::string FieldToUtf8(std::string_view bytes, bool readShort = false);

// Text for a message: UTF-8 as it is, but control characters, and bytes that are not UTF-8, as
// \x00 escapes, so that a message stays on one line and shows what the file holds.
std::string Escaped(std::string_view text);
// The same in double quotes: "Abbey Road".
std::string Quoted(std::string_view text);

// The length of the character of UTF-8 `text` that starts at `i`, or 0 when the bytes there are
// not UTF-8; the character itself in `cp`.
std::size_t Utf8CharAt(std::string_view text, std::size_t i, char32_t& cp);

}  // namespace songbin::companion
