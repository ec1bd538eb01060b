// Column names and the fields they fill.
#include "csv/columns.h"

#include <algorithm>
#include <array>

#include "datafile/data_file.h"

namespace songbin::csv {

namespace {

// Matches column names to record fields, for a header row or a typed list. Both MapHeader and
// ParseColumnList look names up through FieldForName and add one fieldOf entry per column, so an
// index there is the column's position in the file. They differ in strictness: a header's unknown
// or repeated column is ignored, while in a list it is an error.
struct Name {
  std::string_view name;  // lower case
  int field;
};

// Stays inside this file: FieldForName turns it into kNoField, which callers can tell from the
// empty result for an unknown name.
constexpr int kRecordColumn = -2;

constexpr std::array<Name, 16> kNames = {{
    {"title", kTitle},
    {"album", kTitle},
    {"artist", kArtist},
    {"release year", kReleaseYear},
    {"year", kReleaseYear},
    {"released", kReleaseYear},
    {"style", kStyle},
    {"genre", kStyle},
    {"genres", kStyle},
    {"format", kFormat},
    {"media", kFormat},
    {"medium", kFormat},
    {"value", kValue},
    {"price", kValue},
    {"record", kRecordColumn},
    {"", kNoField},
}};

std::string_view Trimmed(std::string_view text) {
  const std::size_t start = text.find_first_not_of(" \t");
  if (start == std::string_view::npos) return {};
  return text.substr(start, text.find_last_not_of(" \t") - start + 1);
}

std::string Lower(std::string_view text) {
  std::string out(text);
  for (char& ch : out)
    if (ch >= 'A' && ch <= 'Z') ch = static_cast<char>(ch - 'A' + 'a');
  return out;
}

}  // namespace

bool ColumnMap::HasField(int field) const {
  return std::find(fieldOf.begin(), fieldOf.end(), field) != fieldOf.end();
}

std::optional<int> FieldForName(std::string_view name) {
  const std::string key = Lower(Trimmed(name));
  for (const Name& known : kNames)
    if (!known.name.empty() && known.name == key)
      return known.field == kRecordColumn ? kNoField : known.field;
  return std::nullopt;
}

ColumnMap MapHeader(const std::vector<std::string>& header) {
  ColumnMap map;
  for (const std::string& name : header) {
    const std::optional<int> field = FieldForName(name);
    // "Title,Album" fills the title from the first column and ignores the second, as both names
    // stand for kTitle.
    if (!field || *field == kNoField || map.HasField(*field)) {
      map.fieldOf.push_back(kNoField);
      map.ignored.emplace_back(Trimmed(name).empty() ? "(no name)" : Trimmed(name));
    } else {
      map.fieldOf.push_back(*field);
    }
  }
  return map;
}

std::optional<ColumnMap> ParseColumnList(std::string_view list, std::string& error) {
  ColumnMap map;
  std::size_t pos = 0;
  while (true) {
    const std::size_t comma = list.find(',', pos);
    const std::string_view entry =
        list.substr(pos, comma == std::string_view::npos ? std::string_view::npos : comma - pos);
    // A skipped column still takes its place: "Title,,Year" gives title, no field, release year. A
    // comma at the end adds one more empty column.
    if (Trimmed(entry).empty()) {
      map.fieldOf.push_back(kNoField);
    } else {
      const std::optional<int> field = FieldForName(entry);
      if (!field) {
        error = "unknown column name \"" + std::string(Trimmed(entry)) + "\"";
        return std::nullopt;
      }
      // Columns without a field may repeat, so "Record" can be named twice.
      if (*field != kNoField && map.HasField(*field)) {
        error = "column \"" + std::string(Trimmed(entry)) + "\" names a field already named";
        return std::nullopt;
      }
      map.fieldOf.push_back(*field);
      if (*field == kNoField) map.ignored.emplace_back(Trimmed(entry));
    }
    if (comma == std::string_view::npos) break;
    pos = comma + 1;
  }
  // An empty list ends here too, as its single blank entry names nothing.
  if (!map.HasField(kTitle)) {
    error = "the columns name no Title";
    return std::nullopt;
  }
  return map;
}

}  // namespace songbin::csv
