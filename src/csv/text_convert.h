#pragma once
// Field text between the CSV side (UTF-8) and the data file (code page 437 bytes).
#include <string>
#include <string_view>

#include "platform/codepage_translit.h"

namespace songbin::csv {

// The transliteration table is the program's own (platform/codepage_translit.h): typed text and
// imported text become the same bytes.
using songbin::Converted;
using songbin::ToCp437;

// The bytes of a field as UTF-8, without trailing blanks; byte 0 (the blank of a record read
// short) shows as a blank, as it does on the screen.
std::string FieldToUtf8(std::string_view bytes);

}  // namespace songbin::csv
