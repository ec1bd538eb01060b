#pragma once
// One CSV row as a record: each field converted to code page 437 and cut to 60 characters, as
// the entry form stores it, with what changed and what makes the row unfit to store.
#include <string>
#include <vector>

#include "csv/columns.h"
#include "csv/csv_reader.h"
#include "csv/text_convert.h"
#include "datafile/data_file.h"

namespace songbin::csv {

struct RowRecord {
  ItemRecord record;
  std::vector<std::string> changes;  // "Title cut to 60 characters", ...
  std::vector<std::string> faults;   // empty for a row fit to store
  int fieldsCut = 0;
  int transliterated = 0;
};

class RowConverter {
 public:
  explicit RowConverter(ColumnMap columns) : columns_(std::move(columns)) {}
  RowRecord Convert(const CsvRow& row);

 private:
  void Store(RowRecord& out, int field, const std::string& text);

  ColumnMap columns_;
  ToCp437 toCp437_;
};

// A date such as 1997-05-21 (or 1997-05) as its year; any other text as it is.
std::string YearOfDate(const std::string& text);

}  // namespace songbin::csv
