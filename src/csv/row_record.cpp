// One CSV row as a record.
#include "csv/row_record.h"

#include "platform/codepage.h"

namespace songbin::csv {

namespace {

constexpr std::size_t kValueLength = 7;

// "Artist: "—" became "-", "ã" became "a" (2 times)", then those without a likeness together:
// "Title: 3 characters became "?" ("日本語")".
std::string ReplacementNote(int field, const Converted& converted) {
  std::vector<std::pair<std::pair<std::string, std::string>, int>> seen;
  std::string unlike;
  int unlikeCount = 0;
  for (const auto& pair : converted.replaced) {
    if (pair.second == "?") {
      ++unlikeCount;
      unlike += pair.first;
      continue;
    }
    bool counted = false;
    for (auto& [known, count] : seen)
      if (known == pair) ++count, counted = true;
    if (!counted) seen.push_back({pair, 1});
  }
  std::string note = FieldNames[field] + ":";
  const char* separator = " ";
  for (const auto& [pair, count] : seen) {
    note += separator + ("\"" + pair.first + "\" became ");
    note += pair.second.empty() ? std::string("nothing") : "\"" + pair.second + "\"";
    if (count > 1) note += " (" + std::to_string(count) + " times)";
    separator = ", ";
  }
  if (unlikeCount > 0) {
    note += separator + std::to_string(unlikeCount) +
            (unlikeCount == 1 ? " character" : " characters") + " became \"?\" (\"" + unlike +
            "\")";
  }
  return note;
}

std::string TrailingBlanksDropped(const std::string& bytes) {
  const std::size_t end = bytes.find_last_not_of(' ');
  return end == std::string::npos ? std::string() : bytes.substr(0, end + 1);
}

}  // namespace

// Four digits, then one or two groups of a dash and one or two digits.
std::string YearOfDate(const std::string& text) {
  const auto digits = [&](std::size_t at, std::size_t least, std::size_t most) {
    std::size_t n = 0;
    while (at + n < text.size() && n < most && text[at + n] >= '0' && text[at + n] <= '9') ++n;
    return n >= least ? n : 0;
  };
  if (digits(0, 4, 4) == 0) return text;
  std::size_t at = 4;
  for (int group = 0; group < 2 && at < text.size(); ++group) {
    const std::size_t n = text[at] == '-' ? digits(at + 1, 1, 2) : 0;
    if (n == 0) return text;
    at += 1 + n;
  }
  return at == text.size() && at > 4 ? text.substr(0, 4) : text;
}

void RowConverter::Store(RowRecord& out, int field, const std::string& text) {
  const Converted converted = toCp437_(field == kReleaseYear ? YearOfDate(text) : text);
  if (!converted.validUtf8) {
    out.faults.push_back(FieldNames[field] + " is not UTF-8 text");
    return;
  }
  if (!converted.replaced.empty()) {
    out.changes.push_back(ReplacementNote(field, converted));
    out.transliterated += static_cast<int>(converted.replaced.size());
  }
  if (field == kValue) {
    const std::string value = TrailingBlanksDropped(converted.bytes);
    if (value.size() > kValueLength) {
      out.faults.push_back("Value longer than 7 characters (\"" + Cp437ToUtf8(value) + "\")");
      return;
    }
  }
  if (converted.bytes.size() > static_cast<std::size_t>(kFieldLength)) {
    out.changes.push_back(FieldNames[field] + " cut to 60 characters");
    ++out.fieldsCut;
  }
  out.record.SetField(field, converted.bytes);
}

// A Title that is all blanks is no entry, as at the entry form. One that starts with the mark of
// a removed record would make the record count as removed, and the next addition would take its
// place, so it is refused too.
RowRecord RowConverter::Convert(const CsvRow& row) {
  RowRecord out;
  out.record.Clear();
  if (row.malformed) out.faults.push_back("malformed quote");
  for (std::size_t column = 0; column < columns_.fieldOf.size(); ++column) {
    const int field = columns_.fieldOf[column];
    if (field == kNoField || column >= row.fields.size()) continue;
    Store(out, field, row.fields[column]);
  }
  const std::string title = out.record.FieldTrimmed(kTitle);
  const std::size_t first = title.find_first_not_of(' ');
  if (first == std::string::npos)
    out.faults.push_back("Title is empty");
  else if (static_cast<std::uint8_t>(title[first]) == EmptyMark)
    out.faults.push_back("Title begins with \"\u25A0\", the mark of a removed record");
  return out;
}

}  // namespace songbin::csv
