// CSV rows through libcsv in its strict mode, one line at a time so that every row knows its
// line.
#include "csv/csv_reader.h"

#include <csv.h>

#include <stdexcept>

namespace songbin::csv {

namespace {

// Blanks are field text, not padding around it.
int NoSpaces(unsigned char) {
  return 0;
}

class Reader {
 public:
  explicit Reader(const std::function<bool(const CsvRow&)>& take) : take_(take) { Start(); }
  ~Reader() { csv_free(&parser_); }
  Reader(const Reader&) = delete;
  Reader& operator=(const Reader&) = delete;

  void Read(std::string_view text) {
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
    std::size_t pos = 0;
    while (pos < text.size() && !stopped_) {
      std::size_t end = text.find('\n', pos);
      end = end == std::string_view::npos ? text.size() : end + 1;
      const std::string_view part = text.substr(pos, end - pos);
      pos = end;
      ++line_;
      if (atRowStart_ && (part == "\n" || part == "\r\n" || part == "\r")) continue;
      if (atRowStart_) row_.line = line_;
      atRowStart_ = false;
      if (csv_parse(&parser_, part.data(), part.size(), &Reader::OnField, &Reader::OnRowEnd,
                    this) != part.size())
        Malformed();
    }
    if (stopped_) return;
    if (csv_fini(&parser_, &Reader::OnField, &Reader::OnRowEnd, this) != 0) Malformed();
  }

 private:
  void Start() {
    if (csv_init(&parser_, CSV_STRICT | CSV_STRICT_FINI) != 0)
      throw std::runtime_error("the CSV parser could not start");
    csv_set_space_func(&parser_, NoSpaces);
  }

  // The row ends where the fault is found; the parser starts afresh on the next line.
  void Malformed() {
    if (csv_error(&parser_) == CSV_ENOMEM) throw std::bad_alloc();
    row_.malformed = true;
    EndRow();
    csv_free(&parser_);
    Start();
  }

  void EndRow() {
    if (!stopped_ && !take_(row_)) stopped_ = true;
    row_.fields.clear();
    row_.malformed = false;
    row_.line = line_;  // a row that starts after a carriage return inside a line
    atRowStart_ = true;
  }

  static void OnField(void* data, std::size_t size, void* self) {
    static_cast<Reader*>(self)->row_.fields.emplace_back(static_cast<const char*>(data), size);
  }
  static void OnRowEnd(int, void* self) { static_cast<Reader*>(self)->EndRow(); }

  csv_parser parser_{};
  const std::function<bool(const CsvRow&)>& take_;
  bool stopped_ = false;
  CsvRow row_;
  int line_ = 0;  // the line being read
  bool atRowStart_ = true;
};

}  // namespace

void ForEachCsvRow(std::string_view text, const std::function<bool(const CsvRow&)>& take) {
  Reader(take).Read(text);
}

std::vector<CsvRow> ReadCsvRows(std::string_view text) {
  std::vector<CsvRow> rows;
  ForEachCsvRow(text, [&](const CsvRow& row) {
    rows.push_back(row);
    return true;
  });
  return rows;
}

}  // namespace songbin::csv
