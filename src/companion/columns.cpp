// Column names and the fields they fill.
#include "companion/columns.h"

#include <array>

namespace songbin::companion {

namespace {

struct Name {
  std::string_view key;  // lower case, without blanks, "_" or "-"
  KnownName known;
};

constexpr Name kNames[] = {
    {"title", {kTitle, 0, false, false}},
    {"album", {kTitle, 1, false, false}},
    {"release", {kTitle, 2, false, false}},
    {"name", {kTitle, 3, false, false}},
    {"albumartist", {kArtist, 0, false, false}},
    {"artist", {kArtist, 1, false, false}},
    {"releaseyear", {kReleaseYear, 0, false, false}},
    {"year", {kReleaseYear, 1, true, false}},
    {"released", {kReleaseYear, 2, true, false}},
    {"date", {kReleaseYear, 3, true, false}},
    {"originaldate", {kReleaseYear, 4, true, false}},
    {"firstreleasedate", {kReleaseYear, 5, true, false}},
    {"style", {kStyle, 0, false, false}},
    {"genre", {kStyle, 1, false, false}},
    {"genres", {kStyle, 2, false, false}},
    {"format", {kFormat, 0, false, false}},
    {"media", {kFormat, 1, false, false}},
    {"medium", {kFormat, 2, false, false}},
    {"mediatype", {kFormat, 3, false, false}},
    {"kind", {kFormat, 4, false, false}},
    {"value", {kValue, 0, false, false}},
    {"price", {kValue, 1, false, false}},
    {"cost", {kValue, 2, false, false}},
    {"paid", {kValue, 3, false, false}},
    {"record", {kNoField, 0, false, true}},
};

std::string_view Trimmed(std::string_view text) {
  const std::size_t start = text.find_first_not_of(" \t");
  if (start == std::string_view::npos) return {};
  return text.substr(start, text.find_last_not_of(" \t") - start + 1);
}

std::string Key(std::string_view name) {
  std::string key;
  for (char ch : name) {
    if (ch == ' ' || ch == '\t' || ch == '_' || ch == '-') continue;
    key += ch >= 'A' && ch <= 'Z' ? static_cast<char>(ch - 'A' + 'a') : ch;
  }
  return key;
}

std::string Shown(std::string_view name) {
  return Trimmed(name).empty() ? "(no name)" : std::string(Trimmed(name));
}

}  // namespace

std::optional<KnownName> KnownColumnName(std::string_view name) {
  const std::string key = Key(name);
  for (const Name& entry : kNames)
    if (entry.key == key) return entry.known;
  return std::nullopt;
}

ColumnMap MapHeader(const std::vector<std::string>& header) {
  ColumnMap map;
  map.fieldOf.assign(header.size(), kNoField);
  map.names.reserve(header.size());
  std::array<int, kFieldCount> rankOf{};
  for (std::size_t column = 0; column < header.size(); ++column) {
    map.names.push_back(Shown(header[column]));
    const std::optional<KnownName> known = KnownColumnName(header[column]);
    if (!known) continue;
    if (known->isRecord) map.hasRecordColumn = true;
    if (known->field == kNoField) continue;
    const auto field = static_cast<std::size_t>(known->field);
    if (map.columnOf[field] >= 0 && rankOf[field] <= known->rank) continue;
    if (map.columnOf[field] >= 0)
      map.fieldOf[static_cast<std::size_t>(map.columnOf[field])] = kNoField;
    map.columnOf[field] = static_cast<int>(column);
    map.fieldOf[column] = known->field;
    rankOf[field] = known->rank;
    if (known->field == kReleaseYear) map.yearFromDates = known->isDate;
  }
  for (std::size_t column = 0; column < header.size(); ++column)
    if (map.fieldOf[column] == kNoField) map.ignored.push_back(map.names[column]);
  return map;
}

std::optional<ColumnMap> ParseColumnList(std::string_view list, std::string& error) {
  ColumnMap map;
  std::size_t pos = 0;
  while (true) {
    const std::size_t comma = list.find(',', pos);
    const std::string_view entry =
        list.substr(pos, comma == std::string_view::npos ? std::string_view::npos : comma - pos);
    map.fieldOf.push_back(kNoField);
    map.names.push_back(Shown(entry));
    if (!Trimmed(entry).empty()) {
      const std::optional<KnownName> known = KnownColumnName(entry);
      if (!known) {
        error = "unknown column name \"" + std::string(Trimmed(entry)) + "\"";
        return std::nullopt;
      }
      if (known->isRecord) map.hasRecordColumn = true;
      if (known->field == kNoField) {
        map.ignored.emplace_back(Trimmed(entry));
      } else {
        if (map.HasField(known->field)) {
          error = "column \"" + std::string(Trimmed(entry)) + "\" names a field already named";
          return std::nullopt;
        }
        map.fieldOf.back() = known->field;
        map.columnOf[static_cast<std::size_t>(known->field)] =
            static_cast<int>(map.fieldOf.size() - 1);
        if (known->field == kReleaseYear) map.yearFromDates = known->isDate;
      }
    }
    if (comma == std::string_view::npos) break;
    pos = comma + 1;
  }
  if (!map.HasField(kTitle)) {
    error = "the columns name no Title";
    return std::nullopt;
  }
  return map;
}

}  // namespace songbin::companion
