/*
 * Builds printer lines as plain strings, with no printer access. The field and totals lines both
 * pad through NextPrintZone, which works from the length of the line so far, so the buffer must
 * hold just that one line.
 */
#include "records/print_lines.h"

#include "text/numbers.h"

namespace songbin {

void NextPrintZone(std::string& line) {
  // The size plus one is the column of the next character: " Title" has 6 characters, so the next
  // is column 7 and 8 blanks lead to column 15.
  line.append(BlanksToNextZone(static_cast<int>(line.size()) + 1), ' ');
}

std::string TitleLine(std::string_view title) {
  return " ------------------- " + std::string(title) + " Data-Base -------------------";
}

void AppendFieldLine(std::string& line, std::string_view caption, std::string_view text) {
  line += ' ';
  line += caption;
  NextPrintZone(line);
  line += ": ";
  line += text;
}

std::string FieldLine(std::string_view caption, std::string_view text) {
  std::string line;
  AppendFieldLine(line, caption, text);
  return line;
}

const std::string& SeparatorLine() {
  static const std::string line = " " + std::string(78, '_');
  return line;
}

std::string TotalsLine(std::int16_t records, std::string_view valueCaption, float total) {
  std::string line = "  Total Records: " + NumberText(static_cast<std::int64_t>(records));
  NextPrintZone(line);
  return line + " Total " + std::string(valueCaption) + ":" + NumberText(total);
}

}  // namespace songbin
