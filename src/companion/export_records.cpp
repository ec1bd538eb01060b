// songbin-csv export.
#include "companion/export_records.h"

#include <filesystem>
#include <stdexcept>

#include "companion/catalogue_page.h"
#include "companion/command_failure.h"
#include "datafile/record_csv.h"
#include "storage/file_image.h"

namespace songbin::companion {

std::optional<ExportFormat> FormatNamed(std::string_view name) {
  if (name == "csv") return ExportFormat::kCsv;
  if (name == "html") return ExportFormat::kHtml;
  if (name == "json") return ExportFormat::kJson;
  return std::nullopt;
}

ExportFormat FormatOfName(std::string_view outPath) {
  std::string extension = std::filesystem::path(outPath).extension().string();
  // Capitals are folded so that "OUT.HTML" is a web page too. An empty path, which means standard
  // output, has no extension and ends as CSV.
  for (char& ch : extension)
    if (ch >= 'A' && ch <= 'Z') ch = static_cast<char>(ch - 'A' + 'a');
  if (extension == ".html" || extension == ".htm") return ExportFormat::kHtml;
  if (extension == ".json") return ExportFormat::kJson;
  return ExportFormat::kCsv;
}

void AppendJsonString(std::string& json, std::string_view text) {
  static constexpr char kHex[] = "0123456789abcdef";
  json += '"';
  for (char ch : text) {
    const auto byte = static_cast<unsigned char>(ch);
    if (ch == '"' || ch == '\\') {
      json += '\\';
      json += ch;
    } else if (byte < 0x20 || byte == 0x7F) {
      json += "\\u00";
      json += kHex[byte >> 4];
      json += kHex[byte & 15];
    } else {
      json += ch;
    }
  }
  json += '"';
}

std::string CatalogueCsv(const Catalogue& catalogue) {
  std::string csv = RecordCsvHeader();
  csv.reserve(catalogue.records.size() * 120);
  for (const CatalogueRecord& record : catalogue.records)
    AppendRecordCsvRow(csv, record.number, record.text);
  return csv;
}

std::string CatalogueJson(const Catalogue& catalogue) {
  std::string json = "[";
  json.reserve(catalogue.records.size() * 200);
  // The separator is written before each object, so none trails the last one: a bare line end
  // first, then a comma and a line end. Without records the result is "[]" and a line end.
  const char* separator = "\n";
  for (const CatalogueRecord& record : catalogue.records) {
    json += separator;
    separator = ",\n";
    json += "{\"Record\":" + std::to_string(record.number);
    for (int field = 0; field < kFieldCount; ++field) {
      json += ',';
      AppendJsonString(json, FieldNames[field]);
      json += ':';
      AppendJsonString(json, record.text[field]);
    }
    json += '}';
  }
  json += catalogue.records.empty() ? "]\n" : "\n]\n";
  return json;
}

int ExportRecords(const ExportOptions& options, std::ostream& out, std::ostream& err) {
  return ReportingFailure(err, "", [&] {
    const Catalogue catalogue = LoadCatalogue(options.dataPath);
    const ExportFormat format = options.format.value_or(FormatOfName(options.outPath));
    // The whole text is built before the output is touched, so a failure to load the data file
    // leaves an existing output as it was.
    const std::string text = format == ExportFormat::kHtml
                                 ? CataloguePage(catalogue, options.date.value_or(PageDateNow()))
                             : format == ExportFormat::kJson ? CatalogueJson(catalogue)
                                                             : CatalogueCsv(catalogue);
    if (options.outPath.empty()) {
      WriteOutput(out, text);
    } else {
      // equivalent() compares the files and not their names, so a link or another spelling of the
      // data file's path is caught as well. With `ec`, an output that does not exist yet gives
      // false instead of an exception.
      std::error_code ec;
      if (std::filesystem::equivalent(options.outPath, options.dataPath, ec))
        throw std::runtime_error(options.outPath + " is the data file itself: nothing written");
      HeldFile(options.outPath, HeldFile::Purpose::kReplacing, options.waitSeconds, options.noLock)
          .Replace(text);
    }
    return 0;
  });
}

}  // namespace songbin::companion
