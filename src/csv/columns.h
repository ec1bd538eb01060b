#pragma once
// Which field of a record each column of a CSV file fills: by the names in its header row, or
// by a list given on the command line for a file without one.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace songbin::csv {

inline constexpr int kNoField = -1;

struct ColumnMap {
  std::vector<int> fieldOf;          // per column: the record field (Field), or kNoField
  std::vector<std::string> ignored;  // the columns that fill no field, by name
  bool HasField(int field) const;
};

// The field a column name stands for, without regard to case or surrounding blanks: the six
// captions, and the names other tools give them (Album; Year, Released; Genre, Genres; Media,
// Medium; Price). The Record column of an export is known and fills no field (kNoField).
std::optional<int> FieldForName(std::string_view name);

// The header row's columns. A column whose field an earlier column fills already is ignored.
ColumnMap MapHeader(const std::vector<std::string>& header);

// A list such as "Title,Artist,Release Year,,,,Style", an empty entry skipping a column. An
// unknown name or a field named twice is an error, described in `error`.
std::optional<ColumnMap> ParseColumnList(std::string_view list, std::string& error);

}  // namespace songbin::csv
