// songbin-csv import.
#include "csv/import_csv.h"

#include <algorithm>
#include <optional>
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

// Reads the whole CSV, then takes hold of the data file and copies its bytes into a machine in
// memory, where the rows are stored one by one. Without --columns the first row sets up the
// converter; the rows after it are converted, then stored through the shared RecordBuffer or
// counted as bad. The file on the disk is replaced at most once, after the last row, so a failure
// before that leaves it alone. The counts in tally_ decide the exit status.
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
  bool Header(const CsvRow& header);
  void UseColumns(ColumnMap map);
  void AddRow(const CsvRow& row);
  void Store(const CsvRow& row, const RowRecord& converted);
  int Summary(bool written);

  const ImportOptions& options_;
  std::ostream& err_;
  std::optional<RowConverter> converter_;
  Tally tally_;
  std::int32_t scanPosition_ = 0;
  // Once set, later good rows are reported as bad without another search; with --skip-bad the
  // records stored before it are still written.
  bool full_ = false;
};

void Import::UseColumns(ColumnMap map) {
  if (!map.ignored.empty()) {
    std::string names;
    for (const std::string& name : map.ignored) names += (names.empty() ? "" : ", ") + name;
    err_ << "songbin-csv: columns ignored: " << names << '\n';
  }
  // From here on converter_ has a value, which tells Run that the next row is data and not a
  // header.
  converter_.emplace(std::move(map));
}

// The header row names the columns, unless the command line does.
bool Import::Header(const CsvRow& header) {
  if (header.malformed) {
    Note(header.line, "malformed quote in the header row");
    return false;
  }
  ColumnMap map = MapHeader(header.fields);
  if (!map.HasField(kTitle)) {
    Note(header.line,
         "the header row names no Title column (give the columns with --columns for a file "
         "without a header)");
    return false;
  }
  UseColumns(std::move(map));
  return true;
}

// Each record goes where the entry form would put it: the data file is opened afresh and
// FindFreeSlot carries its scan position from one record to the next.
void Import::Store(const CsvRow& row, const RowRecord& converted) {
  if (!full_) {
    OpenDataFile();
    const std::int32_t slot = FindFreeSlot(scanPosition_);
    if (slot > RecordCapacity) {
      full_ = true;
    } else {
      // Asked while RecordBuffer still has what the search read; the new record overwrites it
      // below.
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

void Import::AddRow(const CsvRow& row) {
  ++tally_.rowsRead;
  const RowRecord converted = converter_->Convert(row);
  if (!converted.faults.empty()) {
    std::string what;
    for (const std::string& fault : converted.faults) what += (what.empty() ? "" : "; ") + fault;
    Bad(row.line, what);
    return;
  }
  for (const std::string& change : converted.changes) Note(row.line, change);
  Store(row, converted);
}

int Import::Summary(bool written) {
  // A refusal outranks a dry run. With 10 rows, 1 of them bad and no --skip-bad, the counts added,
  // reused and skipped show 0, although 9 records went into the image in memory, and the status is
  // 1.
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

// The rows are converted and stored as they are read; the data file is written once, at the end,
// when no row was bad.
int Import::Run() {
  const FileImage csvFile = ReadWholeFile(options_.csvPath, Readable::kPipesToo);
  if (!csvFile.existed) throw SystemError(codes::kFileNotFound, "opening " + options_.csvPath);
  // Taken after the CSV is read, so a slow pipe does not keep the data file held, and kept until
  // Run returns, so the bytes written back are built on the ones read here.
  HeldFile held(options_.dataPath,
                options_.dryRun ? HeldFile::Purpose::kReading : HeldFile::Purpose::kReplacing,
                options_.waitSeconds);
  const FileImage& data = held.Image();
  // An estimate that only sizes the reserve: three lines with a final newline count as 4, and a
  // line break inside quotes counts too. The cap keeps a huge CSV from reserving more than a full
  // data file's worth of new records.
  const std::size_t lines =
      static_cast<std::size_t>(std::count(csvFile.bytes.begin(), csvFile.bytes.end(), '\n') + 1);
  HeadlessMachine machine(options_.dataPath, data.bytes,
                          std::min<std::size_t>(lines, RecordCapacity) * kRecordLength);
  DataFileGuard guard;
  OpenDataFile();
  if (CountRecords() > RecordCapacity)
    throw std::runtime_error(CurrentFile + ": File too large (more than 32000 records)");
  if (options_.columns) UseColumns(*options_.columns);
  // Stays true for a CSV without rows, which is no failure.
  bool headerFits = true;
  ForEachCsvRow(csvFile.bytes, [&](const CsvRow& row) {
    if (converter_) {
      AddRow(row);
      return true;
    }
    return headerFits = Header(row);
  });
  if (!headerFits) return 1;
  // Closed before the image is taken; a failure here throws past Replace, so nothing is written.
  CloseDataFile();
  if ((tally_.bad > 0 && !options_.skipBad) || options_.dryRun) return Summary(false);
  // A missing data file is created even when no row was added; an existing one is then left alone.
  const bool write = tally_.added > 0 || !data.existed;
  if (write) held.Replace(machine.Image());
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
