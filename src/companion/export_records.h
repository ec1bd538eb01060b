#pragma once
// songbin-csv export: every record of a data file that is not removed, in record order, as CSV,
// as JSON, or as a web page of the catalogue; all in UTF-8.
#include <optional>
#include <ostream>
#include <string>
#include <string_view>

#include "companion/catalogue.h"
#include "companion/catalogue_page.h"
#include "datafile/data_file.h"
#include "datafile/record_csv.h"

namespace songbin::companion {

enum class ExportFormat { kCsv, kHtml, kJson };

struct ExportOptions {
  std::string dataPath = kDefaultDataFile;
  std::string outPath;     // empty: standard output
  double waitSeconds = 0;  // how long to wait for an output file another program has
  bool noLock = false;     // an output on a file system without working locks is written too
  std::optional<ExportFormat> format = std::nullopt;  // none: from the output's extension, else CSV
  std::optional<PageDate> date = std::nullopt;        // the page's date (none: PageDateNow())
};

// "csv", "html" or "json".
std::optional<ExportFormat> FormatNamed(std::string_view name);
// The format an output name asks for: .html/.htm, .json, else CSV.
ExportFormat FormatOfName(std::string_view outPath);

// The header row, then one row a record: its number and its six fields without trailing blanks.
std::string CatalogueCsv(const Catalogue& catalogue);
// An array of objects with the CSV's seven keys: Record a number, the fields strings.
std::string CatalogueJson(const Catalogue& catalogue);

// Writes the export to `out` or to options.outPath (replaced whole). Returns the exit status: 0,
// or 1 after a failure reported on `err`.
int ExportRecords(const ExportOptions& options, std::ostream& out, std::ostream& err);

// A field as CSV (datafile/record_csv.h).
using songbin::AppendCsvField;
// A string as JSON, quoted, with control characters as \u escapes.
void AppendJsonString(std::string& json, std::string_view text);

}  // namespace songbin::companion
