/*
 * Imports a CSV file into a temporary data file beside it, returns that file's bytes and deletes
 * both.
 */
#include "support/kept_work.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <sstream>

#include "companion/import_csv.h"

namespace songbin::testing {

std::string ImportedRecords(const std::filesystem::path& csv) {
  const std::filesystem::path data = csv.parent_path() / "IMPORTED-KEPT.DAT";
  companion::ImportOptions options;
  options.csvPath = csv.string();
  options.dataPath = data.string();
  std::ostringstream notes;
  // EXPECT_EQ lets the function go on after a failed import, so the files are still removed.
  EXPECT_EQ(companion::ImportCsv(options, notes), 0) << notes.str();
  std::ifstream in(data, std::ios::binary);
  std::string records{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  std::filesystem::remove(data);
  std::filesystem::remove(csv);
  return records;
}

}  // namespace songbin::testing
