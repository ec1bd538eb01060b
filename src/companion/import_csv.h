#pragma once
// songbin-csv import: the rows of a CSV file added to a data file, into free slots first and then
// at the end, as the program adds records; all or nothing.
#include <optional>
#include <ostream>
#include <string>

#include "companion/batch_report.h"
#include "companion/columns.h"
#include "datafile/data_file.h"

namespace songbin::companion {

struct ImportOptions {
  std::string csvPath;
  std::string dataPath = kDefaultDataFile;
  std::optional<ColumnMap> columns;  // the columns by list, not by the header row
  bool dryRun = false;
  bool skipBad = false;
  double waitSeconds = 0;  // how long to wait for the data file while another program has it
  bool noLock = false;     // a data file on a file system without working locks is written too
  char delimiter = 0;      // 0: the one the file's first lines use
  std::string encoding;    // empty: UTF-8, UTF-16 by its mark, or Windows-1252
  bool header = false;     // with columns: the first row is a header, left out
  int skipRows = 0;        // rows left out before the header row (or the first record)
  bool skipExisting = false;
  Verbosity verbosity = Verbosity::kNormal;
};

// Reports every bad row as "songbin-csv: FILE:LINE: bad row: what" on `err`, the changes made
// to fields (one line per kind of change, or every one with kVerbose), then the summary. Returns
// the exit status: 0 when the rows are in (or would be, on a dry run), 1 when nothing was written
// because of a bad row, a full data file or a failure.
int ImportCsv(const ImportOptions& options, std::ostream& err);

}  // namespace songbin::companion
