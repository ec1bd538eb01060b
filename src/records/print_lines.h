#pragma once
// The lines the printer receives: the report's header, field, separator and totals lines, built
// like screen lines (items one after another, print zones at columns 15, 29, 43, ...).
#include <cstdint>
#include <string>
#include <string_view>

namespace songbin {

// Blanks from the end of `line` up to the next print zone: at least one, up to the next column
// that is one more than a multiple of 14.
void NextPrintZone(std::string& line);

// " ------------------- <title> Data-Base -------------------"
std::string TitleLine(std::string_view title);
// A blank, the caption, blanks up to column 14, ": " in columns 15 and 16, then `text`; and the
// same line put at the end of `line`, which must be empty (the report reuses one buffer).
std::string FieldLine(std::string_view caption, std::string_view text);
void AppendFieldLine(std::string& line, std::string_view caption, std::string_view text);
// A blank and 78 underscores.
const std::string& SeparatorLine();
// "  Total Records: " and the count, blanks up to column 28, " Total <caption>:" and the total.
std::string TotalsLine(std::int16_t records, std::string_view valueCaption, float total);

}  // namespace songbin
