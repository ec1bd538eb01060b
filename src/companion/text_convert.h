#pragma once
// Field text between the CSV side (UTF-8) and the data file (code page 437 bytes).
#include <string>
#include <string_view>

#include "datafile/record_csv.h"
#include "text/codepage_translit.h"

namespace songbin::companion {

// The transliteration table is the program's own (text/codepage_translit.h): typed text and
// imported text become the same bytes.
using songbin::Converted;
using songbin::ToCp437;

// The bytes of a field as UTF-8 (datafile/record_csv.h).
using songbin::FieldToUtf8;

// Text for a message: UTF-8 as it is, but control characters, and bytes that are not UTF-8, as
// \x00 escapes, so that a message stays on one line and shows what the file holds.
std::string Escaped(std::string_view text);
// The same in double quotes: "Abbey Road".
std::string Quoted(std::string_view text);

// The length of the character of UTF-8 `text` that starts at `i`, or 0 when the bytes there are
// not UTF-8; the character itself in `cp`.
std::size_t Utf8CharAt(std::string_view text, std::size_t i, char32_t& cp);

}  // namespace songbin::companion
