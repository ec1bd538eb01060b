// A real collection brought in with songbin-csv, then printed by the program: the records are
// the program's own.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "companion/columns.h"
#include "companion/export_records.h"
#include "companion/import_csv.h"
#include "flows/screen_checks.h"
#include "records/print_database.h"
#include "records/search_database.h"
#include "support/flow_test.h"

namespace songbin::testing {
namespace {

namespace fs = std::filesystem;

// Takes CSV files through the import and then checks what the program makes of the result: the
// size of the data file, the printed report, the export and the total in the browser. Each test
// imports first, then queues its keystrokes and screen checks. RunOperation plays that queue, so
// the whole script has to be in place before the call.
class CsvImportFlow : public FlowTest {};

TEST_F(CsvImportFlow, ImportedAlbumsArePrintedByTheProgramAndExportedBack) {
  const fs::path albums = fs::path(SONGBIN_SAMPLE_DATA) / "albums-1001.csv";
  ASSERT_TRUE(fs::exists(albums)) << "the sample collection is missing: " << albums;
  std::string error;
  companion::ImportOptions options;
  options.csvPath = albums.string();
  // Entries go by position: the fourth to sixth are empty and name no field, and Style comes from
  // the seventh. Format and Value are not named, so both are empty in the export below.
  options.columns = companion::ParseColumnList("Title,Artist,Release Year,,,,Style", error);
  std::ostringstream notes;
  ASSERT_EQ(companion::ImportCsv(options, notes), 0) << notes.str();
  EXPECT_EQ(fs::file_size(dir() / "MUSIC1.DAT"), 3475u * 360);

  script().Type("y");
  // At seven records a page, (3475 + 6) / 7 rounds up to 497 pages, so the loop queues 496
  // answers, one between each page and the next.
  for (int page = 1; page < (3475 + 6) / 7; ++page) script().Type("y").Advance(0);
  RunOperation([] { PrintDatabase(); });
  const std::string& report = script().printed;
  EXPECT_NE(report.find(" Title        : In The Wee Small Hours\n Artist       : Frank Sinatra\n "
                        "Release Year : 1955\n Style        : Jazz; Pop\n"),
            std::string::npos);
  EXPECT_NE(report.find("Total Records:  3475 "), std::string::npos)
      << report.substr(report.size() - 300);

  std::ostringstream exported;
  ASSERT_EQ(companion::ExportRecords({"MUSIC1.DAT", ""}, exported, notes), 0) << notes.str();
  const std::string text = exported.str();
  // One line for each of the 3475 records and one for the heading.
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 3476);
  const std::string start =
      "Record,Title,Artist,Release Year,Style,Format,Value\n"
      "1,In The Wee Small Hours,Frank Sinatra,1955,Jazz; Pop,,\n";
  EXPECT_EQ(text.substr(0, start.size()), start);
}

// A spreadsheet's money amounts ($24.99, £9.50, $1,299.00, $5) total in the browser as they read.
TEST_F(CsvImportFlow, ImportedValuesTotalInTheBrowserAsTheyReadInTheFile) {
  companion::ImportOptions options;
  options.csvPath = (fs::path(SONGBIN_FIXTURES) / "csv" / "spreadsheet_bom_crlf.csv").string();
  std::ostringstream notes;
  ASSERT_EQ(companion::ImportCsv(options, notes), 0) << notes.str();
  script().Type("1").Enter().Enter();  // every Title
  // Three keys lead from the first record to the fourth, where the total is 24.99 + 9.50 + 1299.00
  // + 5 = 1338.49.
  for (int shown = 1; shown < 4; ++shown) script().Key("n").Advance(0);
  script().Checkpoint([](const TextScreen& s) {
    EXPECT_EQ(Text(s, 0, 8, 58, 75), "         $1,338.49") << s.RowText(0, 8);
  });
  script().Key("n").Advance(0).Key("x");
  RunOperation([] { SearchDatabase(); });
}

}  // namespace
}  // namespace songbin::testing
