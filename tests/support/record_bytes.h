#pragma once
// Data files as raw bytes, built the way any program of the same layout would write them.
#include <set>
#include <string>
#include <string_view>

namespace songbin::testing {

// A 60-byte field: the text cut to 60 and padded with blanks.
inline std::string FieldBytes(std::string_view text) {
  std::string field(text.substr(0, 60));
  field.resize(60, ' ');
  return field;
}

inline std::string RecordBytes(std::string_view title, std::string_view artist = {},
                               std::string_view year = {}, std::string_view style = {},
                               std::string_view format = {}, std::string_view value = {}) {
  return FieldBytes(title) + FieldBytes(artist) + FieldBytes(year) + FieldBytes(style) +
         FieldBytes(format) + FieldBytes(value);
}

// A removed record: byte 254, " Empty", blanks.
inline std::string EmptyRecordBytes() {
  return RecordBytes("\xFE Empty");
}

// Records 1..count titled "Item k", those numbered in `empty` removed.
inline std::string RecordsBytes(int count, const std::set<int>& empty = {}) {
  std::string bytes;
  bytes.reserve(static_cast<std::size_t>(count) * 360);
  for (int k = 1; k <= count; ++k)
    bytes += empty.count(k)
                 ? EmptyRecordBytes()
                 : RecordBytes("Item " + std::to_string(k), "Artist", "1970", "Jazz", "LP", "9.99");
  return bytes;
}

// Record n (from 1) of a file's bytes.
inline std::string RecordOf(const std::string& file, int n) {
  return file.substr(static_cast<std::size_t>(n - 1) * 360, 360);
}

}  // namespace songbin::testing
