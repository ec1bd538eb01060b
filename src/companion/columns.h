#pragma once
// Which field of a record each column of a CSV file fills: by the names in its header row, or
// by a list given on the command line.
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "datafile/data_file.h"

namespace songbin::companion {

inline constexpr int kNoField = -1;

struct ColumnMap {
  std::vector<int> fieldOf;        // per column: the record field (Field), or kNoField
  std::vector<std::string> names;  // per column, as the header or the list gives it
  std::array<int, kFieldCount> columnOf{-1, -1, -1, -1, -1, -1};  // per field, or -1
  // Release Year is filled from a column of dates (Year, Released, Date ...), reduced to their
  // year, not from one named Release Year, which is taken as written.
  bool yearFromDates = false;
  // A Record column: the file is an export of a data file, every row one of its records.
  bool hasRecordColumn = false;
  std::vector<std::string> ignored;  // the columns that fill no field, by name

  bool HasField(int field) const { return columnOf[static_cast<std::size_t>(field)] >= 0; }
};

// What a column name stands for: its field, and its rank among the names of that field (0 is
// the first choice).
struct KnownName {
  int field;  // a Field, or kNoField for the Record column of an export
  int rank;
  bool isDate;
  bool isRecord;
};

// A column name without regard to case, blanks, "_" and "-": the six captions and the names
// other tools give them (Title: Album, Release, Name; Artist: Album Artist; Release Year: Year,
// Released, Date, Original Date, First Release Date; Style: Genre; Format: Media, Media Type,
// Kind; Value: Price, Cost, Paid), and Record.
std::optional<KnownName> KnownColumnName(std::string_view name);

// The header row's columns. Where several columns name one field, the first choice among their
// names fills it (albumartist before artist) and the others are ignored.
ColumnMap MapHeader(const std::vector<std::string>& header);

// A list such as "Title,Artist,Release Year,,,,Style", an empty entry skipping a column. An
// unknown name or a field named twice is an error, described in `error`.
std::optional<ColumnMap> ParseColumnList(std::string_view list, std::string& error);

}  // namespace songbin::companion
