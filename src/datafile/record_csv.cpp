/*
 * Turns records into CSV text: the code page 437 bytes of a field become UTF-8 without trailing
 * blanks, are quoted where needed, and follow the record number in a row. Rows are appended to the
 * caller's string, so many can share one header.
 */
#include "datafile/record_csv.h"

#include <array>

#include "text/codepage.h"

namespace songbin {

namespace {
constexpr char32_t kNullSymbol = 0x2400;
}  // namespace

std::string FieldToUtf8(std::string_view bytes, bool readShort) {
  // The explicit length 2 keeps the zero byte in the set; a plain C string would end before it.
  const std::size_t end =
      readShort ? bytes.find_last_not_of(std::string_view(" \0", 2)) : bytes.find_last_not_of(' ');
  const std::string_view kept = end == std::string_view::npos ? "" : bytes.substr(0, end + 1);
  std::string out;
  out.reserve(kept.size() + 8);
  for (char ch : kept) {
    const auto byte = static_cast<unsigned char>(ch);
    // Control bytes and 0x7F go through the code page conversion too, so only printable ASCII is
    // copied as it stands.
    if (byte >= 0x20 && byte < 0x7F)
      out += ch;
    else
      AppendUtf8(out, byte == 0 ? kNullSymbol : Cp437ToUnicode(byte));
  }
  return out;
}

void AppendCsvField(std::string& csv, std::string_view text) {
  // Blanks at the start are kept only inside quotes: a reader drops them after a separator.
  if (text.find_first_of(",\"\r\n") == std::string_view::npos &&
      (text.empty() || text.front() != ' ')) {
    csv += text;
    return;
  }
  // For example, 7" mix, red becomes "7"" mix, red".
  csv += '"';
  for (char ch : text) {
    if (ch == '"') csv += '"';
    csv += ch;
  }
  csv += '"';
}

std::string RecordCsvHeader() {
  std::string csv = "Record";
  for (const std::string& name : FieldNames) csv += "," + name;
  return csv + '\n';
}

void AppendRecordCsvRow(std::string& csv, std::int32_t number,
                        std::span<const std::string, kFieldCount> texts) {
  if (number > 0) csv += std::to_string(number);
  for (const std::string& text : texts) {
    // The comma comes before each text, so a row without a number still starts with an empty first
    // column.
    csv += ',';
    AppendCsvField(csv, text);
  }
  csv += '\n';
}

std::string RecordAsCsv(std::int32_t number, const ItemRecord& record) {
  std::array<std::string, kFieldCount> texts;
  for (int field = 0; field < kFieldCount; ++field)
    texts[field] = FieldToUtf8(record.FieldText(field));
  std::string csv = RecordCsvHeader();
  AppendRecordCsvRow(csv, number, texts);
  return csv;
}

}  // namespace songbin
