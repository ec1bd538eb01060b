#pragma once
// One CSV row as a record: each field converted to code page 437 and cut to 60 characters, as
// the entry form stores it, with what changed and what makes the row unfit to store.
#include <optional>
#include <string>
#include <vector>

#include "companion/columns.h"
#include "companion/csv_reader.h"
#include "companion/field_writer.h"
#include "companion/record_batch.h"
#include "companion/text_convert.h"
#include "datafile/data_file.h"

namespace songbin::companion {

// A row's record, as the batch stores it.
using RowRecord = BatchRecord;

struct ConvertRules {
  // The file's own width: a row with more fields is unfit (what is past it would be lost), one
  // with fewer is filled with blanks. 0: rows of any width (a file without a header row).
  std::size_t width = 0;
  bool decimalComma = false;  // Value: "12,50" is 12.50 (a ";" file)
  // Rows of an export of a data file (it has a Record column) are taken as written: a blank
  // Title, a long Value or a date in Release Year are what the record held.
  bool asWritten = false;
  // The Record column names each record's slot (its numbers rise, as an export writes them).
  bool placed = false;
};

// The row's field in `column`, or nothing where it has none (a column of -1, a short row).
std::string_view FieldAt(const CsvRow& row, int column);

// Whether the numbers in `column` of the rows `reader` has still to give rise from one to the next,
// blanks (records not yet numbered) passed over: the rows are an export in the order of the data
// file's slots, not rows sorted another way (as a web page of the collection saves them).
bool RecordNumbersRise(CsvRowReader reader, int column);

class RowConverter {
 public:
  RowConverter(ColumnMap columns, ConvertRules rules);
  RowRecord Convert(const CsvRow& row);
  const ColumnMap& Columns() const { return columns_; }
  // Whether the Record column names each record's slot (RecordNumbersRise).
  void PlaceRecords(bool placed) { rules_.placed = placed; }
  // What makes the row unfit as it was read (a quote never closed, more fields than the header),
  // whatever its fields hold.
  std::vector<std::string> RowFaults(const CsvRow& row) const;
  // The first of the row's artist columns that is not blank: the album artist (unless
  // `albumArtistFirst` is false), the artist, or the first and last names joined.
  std::string ArtistOf(const CsvRow& row, bool albumArtistFirst = true) const;

 private:
  bool Ruled(RowRecord& out, int field, const std::string& given,
             std::optional<std::string>& changed);
  void Store(RowRecord& out, int field, const std::string& text);
  void CheckTitle(RowRecord& out);
  void PlaceOf(RowRecord& out, const CsvRow& row) const;

  ColumnMap columns_;
  ConvertRules rules_;
  FieldWriter writer_;
};

}  // namespace songbin::companion
