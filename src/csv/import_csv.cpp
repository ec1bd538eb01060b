// songbin-csv import.
#include "csv/import_csv.h"

#include <stdexcept>
#include <utility>
#include <vector>

#include "csv/csv_reader.h"
#include "csv/file_image.h"
#include "csv/headless_machine.h"
#include "csv/row_record.h"
#include "datafile/data_file.h"
#include "platform/error.h"

namespace songbin::csv {

namespace {

struct Tally {
  int rowsRead = 0;
  int added = 0;
  int reused = 0;
  int fieldsCut = 0;
  int transliterated = 0;
  int bad = 0;
};

class Import {
 public:
  Import(const ImportOptions& options, std::ostream& err) : options_(options), err_(err) {}
  int Run();

 private:
  void Note(int line, const std::string& what) {
    err_ << options_.csvPath << ':' << line << ": " << what << '\n';
  }
  void Bad(int line, const std::string& what) {
    Note(line, "bad row: " + what);
    ++tally_.bad;
  }
  bool Columns(const std::vector<CsvRow>& rows, ColumnMap& map, std::size_t& first);
  void AddRows(const std::vector<CsvRow>& rows, std::size_t first, ColumnMap map);
  void AddRow(const CsvRow& row, RowRecord& converted);
  int Summary(bool written);

  const ImportOptions& options_;
  std::ostream& err_;
  Tally tally_;
  std::int32_t scanPosition_ = 0;
  bool full_ = false;
};

// The header row names the columns, unless the command line does.
bool Import::Columns(const std::vector<CsvRow>& rows, ColumnMap& map, std::size_t& first) {
  first = 0;
  if (options_.columns) {
    map = *options_.columns;
  } else if (!rows.empty()) {
    first = 1;
    if (rows[0].malformed) {
      Note(rows[0].line, "malformed quote in the header row");
      return false;
    }
    map = MapHeader(rows[0].fields);
    if (!map.HasField(kTitle)) {
      Note(rows[0].line,
           "the header row names no Title column (give the columns with --columns for a file "
           "without a header)");
      return false;
    }
  }
  if (!map.ignored.empty()) {
    std::string names;
    for (const std::string& name : map.ignored) names += (names.empty() ? "" : ", ") + name;
    err_ << "songbin-csv: columns ignored: " << names << '\n';
  }
  return true;
}

// Each record goes where the entry form would put it: the data file is opened afresh and
// FindFreeSlot carries its scan position from one record to the next.
void Import::AddRow(const CsvRow& row, RowRecord& converted) {
  if (!full_) {
    OpenDataFile();
    const std::int32_t slot = FindFreeSlot(scanPosition_);
    if (slot > RecordCapacity) {
      full_ = true;
    } else {
      if (IsEmptyRecord()) ++tally_.reused;
      scanPosition_ = slot;
      RecordBuffer = converted.record;
      WriteRecord(slot);
      ++tally_.added;
      tally_.fieldsCut += converted.fieldsCut;
      tally_.transliterated += converted.transliterated;
      return;
    }
  }
  Bad(row.line, "the data file is full (32000 records)");
}

void Import::AddRows(const std::vector<CsvRow>& rows, std::size_t first, ColumnMap map) {
  RowConverter converter(std::move(map));
  DataFileGuard guard;
  OpenDataFile();
  if (CountRecords() > RecordCapacity)
    throw std::runtime_error(CurrentFile + ": File too large (more than 32000 records)");
  for (std::size_t i = first; i < rows.size(); ++i) {
    ++tally_.rowsRead;
    RowRecord converted = converter.Convert(rows[i]);
    if (!converted.faults.empty()) {
      std::string what;
      for (const std::string& fault : converted.faults) what += (what.empty() ? "" : "; ") + fault;
      Bad(rows[i].line, what);
      continue;
    }
    for (const std::string& change : converted.changes) Note(rows[i].line, change);
    AddRow(rows[i], converted);
  }
}

int Import::Summary(bool written) {
  const bool refused = tally_.bad > 0 && !options_.skipBad;
  err_ << "songbin-csv: " << tally_.rowsRead << " rows read, " << (refused ? 0 : tally_.added)
       << " records added, " << (refused ? 0 : tally_.reused) << " slots reused, "
       << tally_.fieldsCut << " fields cut, " << tally_.transliterated
       << " characters transliterated, " << (refused ? 0 : tally_.bad) << " rows skipped";
  if (refused)
    err_ << "; " << tally_.bad << (tally_.bad == 1 ? " bad row" : " bad rows")
         << ": nothing written (--skip-bad imports the others)";
  else if (options_.dryRun)
    err_ << " (dry run: nothing written)";
  else if (!written)
    err_ << " (" << options_.dataPath << " unchanged)";
  err_ << '\n';
  return refused ? 1 : 0;
}

int Import::Run() {
  const FileImage csvFile = ReadWholeFile(options_.csvPath);
  if (!csvFile.existed) throw SystemError(codes::kFileNotFound, "opening " + options_.csvPath);
  const std::vector<CsvRow> rows = ReadCsvRows(csvFile.bytes);
  ColumnMap map;
  std::size_t first = 0;
  if (!Columns(rows, map, first)) return 1;

  FileImage data = ReadWholeFile(options_.dataPath);
  HeadlessMachine machine(options_.dataPath, std::move(data.bytes));
  AddRows(rows, first, std::move(map));
  if ((tally_.bad > 0 && !options_.skipBad) || options_.dryRun) return Summary(false);
  const bool write = tally_.added > 0 || !data.existed;
  if (write) ReplaceFile(options_.dataPath, machine.Image(), data);
  return Summary(write);
}

}  // namespace

int ImportCsv(const ImportOptions& options, std::ostream& err) {
  try {
    return Import(options, err).Run();
  } catch (const SystemError& failure) {
    err << "songbin-csv: " << failure.where() << ": " << ErrorMessage(failure.code())
        << "; nothing written\n";
  } catch (const std::exception& failure) {
    err << "songbin-csv: " << failure.what() << "; nothing written\n";
  }
  return 1;
}

}  // namespace songbin::csv
