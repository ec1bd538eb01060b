#pragma once
// The rows of a CSV text (RFC 4180), each with the line it starts on. Blanks are part of a field
// wherever they stand; a line may end in "\n" or "\r\n"; a byte-order mark at the start is
// dropped; empty lines are no rows.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace songbin::csv {

struct CsvRow {
  int line = 0;  // the line the row starts on, counted from 1
  std::vector<std::string> fields;
  // A quote out of place: inside a field that was not quoted, after a closing quote, or never
  // closed. The row holds what was read up to there; parsing goes on at the next line.
  bool malformed = false;
};

// Hands each row to `take` as soon as it is read, until `take` returns false.
void ForEachCsvRow(std::string_view text, const std::function<bool(const CsvRow&)>& take);

std::vector<CsvRow> ReadCsvRows(std::string_view text);

}  // namespace songbin::csv
