#pragma once
// Records as CSV rows, in the form songbin-csv exports and imports: a header of "Record" and the
// six field names, then one row a record, its number and its fields as UTF-8 without trailing
// blanks. An import takes a file with a Record column as written, so a record comes back as it
// went out.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "datafile/data_file.h"

namespace songbin {

// The bytes of a field as UTF-8, without trailing blanks; byte 0 is "\u2400", so that it comes
// back as it went out. Zero bytes at the end of a field of a record read short (the filling of
// the part the file does not hold) are dropped like blanks.
std::string FieldToUtf8(std::string_view bytes, bool readShort = false);

// A field as CSV: quoted when it holds a comma, a double quote or a line end, or begins with a
// blank (which a reader drops after a separator), quotes doubled.
void AppendCsvField(std::string& csv, std::string_view text);

// "Record,Title,Artist,Release Year,Style,Format,Value" and a line end.
std::string RecordCsvHeader();
// One row: the number (left empty when 0: a record that has none yet) and the six texts.
void AppendRecordCsvRow(std::string& csv, std::int32_t number,
                        std::span<const std::string, kFieldCount> texts);
// The header and one row for `record`.
std::string RecordAsCsv(std::int32_t number, const ItemRecord& record);

}  // namespace songbin
