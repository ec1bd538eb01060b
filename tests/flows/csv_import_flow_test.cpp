// A real collection brought in with songbin-csv, then printed by the program: the records are
// the program's own.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "csv/columns.h"
#include "csv/export_csv.h"
#include "csv/import_csv.h"
#include "records/print_database.h"
#include "support/flow_test.h"

namespace songbin::testing {
namespace {

namespace fs = std::filesystem;

class CsvImportFlow : public FlowTest {};

TEST_F(CsvImportFlow, ImportedAlbumsArePrintedByTheProgramAndExportedBack) {
  const fs::path albums = fs::path(SONGBIN_SAMPLE_DATA) / "albums-1001.csv";
  ASSERT_TRUE(fs::exists(albums)) << "the sample collection is missing: " << albums;
  std::string error;
  csv::ImportOptions options;
  options.csvPath = albums.string();
  options.columns = csv::ParseColumnList("Title,Artist,Release Year,,,,Style", error);
  std::ostringstream notes;
  ASSERT_EQ(csv::ImportCsv(options, notes), 0) << notes.str();
  EXPECT_EQ(fs::file_size(dir() / "MUSIC1.DAT"), 3475u * 360);

  script().Type("y");
  for (int page = 1; page < (3475 + 6) / 7; ++page) script().Type("y").Advance(0);
  RunOperation([] { PrintDatabase(); });
  const std::string& report = script().printed;
  EXPECT_NE(report.find(" Title        : In The Wee Small Hours\n Artist       : Frank Sinatra\n "
                        "Release Year : 1955\n Style        : Jazz; Pop\n"),
            std::string::npos);
  EXPECT_NE(report.find("Total Records:  3475 "), std::string::npos)
      << report.substr(report.size() - 300);

  std::ostringstream exported;
  ASSERT_EQ(csv::ExportCsv({"MUSIC1.DAT", ""}, exported, notes), 0) << notes.str();
  const std::string text = exported.str();
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 3476);
  const std::string start =
      "Record,Title,Artist,Release Year,Style,Format,Value\n"
      "1,In The Wee Small Hours,Frank Sinatra,1955,Jazz; Pop,,\n";
  EXPECT_EQ(text.substr(0, start.size()), start);
}

}  // namespace
}  // namespace songbin::testing
