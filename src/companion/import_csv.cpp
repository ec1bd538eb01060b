// songbin-csv import.
#include "companion/import_csv.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <stdexcept>
#include <utility>
#include <vector>

#include "companion/command_failure.h"
#include "companion/csv_reader.h"
#include "companion/decode_text.h"
#include "companion/file_image.h"
#include "companion/headless_storage.h"
#include "companion/import_report.h"
#include "companion/row_record.h"
#include "companion/same_items.h"
#include "datafile/data_file.h"
#include "storage/error.h"
#include "text/codepage.h"

namespace songbin::companion {

namespace {

constexpr std::size_t kNamesShown = 10;    // of the ignored columns, in one message
constexpr std::size_t kColumnsShown = 40;  // of the mapping a dry run shows
constexpr int kRecordsShown = 3;           // the records a dry run shows

struct Tally {
  long long rowsRead = 0;
  long long added = 0;
  long long reused = 0;
  long long fieldsCut = 0;
  long long transliterated = 0;
  long long bad = 0;
  long long inFile = 0;    // rows that match a record in the data file
  long long repeated = 0;  // rows that match an earlier row
};

std::string Quoted(std::string_view text) {
  return "\"" + Escaped(text) + "\"";
}

std::string Trimmed(std::string text) {
  const std::size_t start = text.find_first_not_of(' ');
  if (start == std::string::npos) return {};
  return text.substr(start, text.find_last_not_of(' ') - start + 1);
}

std::string Described(const ItemRecord& record) {
  std::string text;
  for (int field = 0; field < kFieldCount; ++field)
    text += (field == 0 ? "" : ", ") + FieldNames[field] + " " +
            Quoted(FieldToUtf8(record.FieldText(field)));
  return text;
}

std::string ShortItem(const ItemRecord& record) {
  return Quoted(FieldToUtf8(record.FieldText(kTitle))) + " by " +
         Quoted(FieldToUtf8(record.FieldText(kArtist)));
}

// The lines of `text` (as many as its line feeds and one), counted at memchr's pace.
std::size_t LinesIn(std::string_view text) {
  std::size_t lines = 1;
  const char* at = text.data();
  const char* const end = at + text.size();
  while (at != end) {
    const void* found = std::memchr(at, '\n', static_cast<std::size_t>(end - at));
    if (found == nullptr) break;
    ++lines;
    at = static_cast<const char*>(found) + 1;
  }
  return lines;
}

class Import {
 public:
  Import(const ImportOptions& options, std::ostream& err)
      : options_(options),
        report_(options.csvPath, options.verbosity, err),
        inFileKind_("match a record already in " + options.dataPath) {}
  int Run();

 private:
  void Bad(int line, const std::string& what) {
    report_.AtLine(line, "bad row: " + what);
    ++tally_.bad;
  }
  bool Header(const CsvRow& header);
  std::string NoTitleHint(const CsvRow& header) const;
  void UseColumns(ColumnMap map, std::size_t width, bool fromHeader);
  void ShowMapping(const ColumnMap& map) const;
  void AddRow(const CsvRow& row);
  bool AlreadyThere(const CsvRow& row, const ItemRecord& record);
  void Store(const CsvRow& row, const RowRecord& converted);
  void LearnRecordsInFile(const std::string& bytes);
  int Summary(bool written);

  const ImportOptions& options_;
  ImportReport report_;
  std::optional<RowConverter> converter_;
  char delimiter_ = ',';
  std::string readAs_;
  Tally tally_;
  std::int32_t scanPosition_ = 0;
  bool full_ = false;
  SameItems met_;
  const std::string inFileKind_;
  std::vector<std::string> preview_;
};

std::string ListOf(const std::vector<std::string>& names) {
  std::string list;
  for (std::size_t i = 0; i < names.size() && i < kNamesShown; ++i)
    list += (i == 0 ? "" : ", ") + Escaped(names[i]);
  if (names.size() > kNamesShown)
    list +=
        " and " + Counted(static_cast<long long>(names.size() - kNamesShown), "other", "others");
  return list;
}

std::string DelimiterName(char delimiter) {
  return delimiter == '\t' ? std::string("tab") : "'" + std::string(1, delimiter) + "'";
}

void Import::ShowMapping(const ColumnMap& map) const {
  report_.Say(options_.csvPath + ": separator " + DelimiterName(delimiter_) + ", read as " +
              readAs_ + "; its columns:");
  std::size_t hidden = 0;
  for (std::size_t column = 0; column < map.fieldOf.size(); ++column) {
    const int field = map.fieldOf[column];
    if (column >= kColumnsShown && field == kNoField) {
      ++hidden;
      continue;
    }
    report_.Say("  " + std::to_string(column + 1) + " " + Quoted(map.names[column]) + ": " +
                (field == kNoField ? std::string("ignored") : "fills " + FieldNames[field]));
  }
  if (hidden > 0)
    report_.Say("  and " + Counted(static_cast<long long>(hidden), "column", "columns") +
                " more, ignored");
}

void Import::UseColumns(ColumnMap map, std::size_t width, bool fromHeader) {
  if (!map.ignored.empty()) report_.Tell("columns ignored: " + ListOf(map.ignored));
  if (!map.HasField(kArtist))
    report_.Tell("warning: no column of " + options_.csvPath +
                 " fills Artist: every Artist is left blank");
  if (options_.dryRun && options_.verbosity != Verbosity::kQuiet) ShowMapping(map);
  ConvertRules rules;
  rules.width = fromHeader ? width : 0;
  rules.decimalComma = delimiter_ == ';';
  rules.asWritten = map.hasRecordColumn;
  converter_.emplace(std::move(map), rules);
}

// What a header without a Title looks like, so that the user sees why.
std::string Import::NoTitleHint(const CsvRow& header) const {
  if (header.fields.size() == 1) {
    for (char other : {',', ';', '\t', '|'}) {
      if (other != delimiter_ && header.fields[0].find(other) != std::string::npos) {
        const std::string name = DelimiterName(other);
        return "the header is one column that holds " + name + ": is " + name +
               " the separator? try --delimiter " + (other == '\t' ? "tab" : name);
      }
    }
  }
  std::vector<std::string> names;
  for (std::size_t i = 0; i < header.fields.size() && i < kNamesShown + 1; ++i)
    names.push_back(Quoted(Trimmed(header.fields[i])));
  return "the header row names no Title column (it has " + ListOf(names) +
         "; a Title is read from a column named Title, Album, Release or Name); --columns LIST "
         "names the columns, with --header to leave this row out";
}

// The header row names the columns, unless the command line does.
bool Import::Header(const CsvRow& header) {
  if (header.unclosedQuote || header.textAfterQuote) {
    report_.AtLine(header.line, header.unclosedQuote
                                    ? "a quote opened in the header row is never closed"
                                    : "text after the closing quote of a field in the header row");
    return false;
  }
  if (options_.columns) {
    UseColumns(*options_.columns, header.fields.size(), true);
    return true;
  }
  ColumnMap map = MapHeader(header.fields);
  if (!map.HasField(kTitle)) {
    report_.AtLine(header.line, NoTitleHint(header));
    return false;
  }
  UseColumns(std::move(map), header.fields.size(), true);
  return true;
}

void Import::LearnRecordsInFile(const std::string& bytes) {
  const std::size_t whole = std::min<std::size_t>(bytes.size() / kRecordLength, RecordCapacity);
  ItemRecord record;
  for (std::size_t n = 0; n < whole; ++n) {
    std::copy_n(bytes.data() + n * kRecordLength, kRecordLength, record.bytes.begin());
    if (record.bytes[0] == EmptyMark) continue;
    met_.Meet(record, true, static_cast<std::int32_t>(n + 1));
  }
}

// A row that is the same item as a record of the data file or an earlier row: named, and left
// out with --skip-existing.
bool Import::AlreadyThere(const CsvRow& row, const ItemRecord& record) {
  static const std::string kRepeatKind = "repeat an earlier row";
  const std::optional<SameItems::Met> met = met_.Meet(record, false, row.line);
  if (!met) return false;
  if (met->inDataFile) {
    ++tally_.inFile;
    report_.Changed(row.line, inFileKind_, [&] {
      return ShortItem(record) + " matches record " + std::to_string(met->at) + " of " +
             options_.dataPath;
    });
  } else {
    ++tally_.repeated;
    report_.Changed(row.line, kRepeatKind,
                    [&] { return ShortItem(record) + " repeats line " + std::to_string(met->at); });
  }
  return true;
}

// Each record goes where the entry form would put it: FindFreeSlot carries its scan position from
// one record to the next. The data file stays open: it is the command's own image in memory.
void Import::Store(const CsvRow& row, const RowRecord& converted) {
  if (!full_) {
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
      if (preview_.size() < kRecordsShown)
        preview_.push_back("record " + std::to_string(slot) + " (line " + std::to_string(row.line) +
                           "): " + Described(converted.record));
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
  for (const Change& change : converted.changes) report_.Changed(row.line, change);
  if (AlreadyThere(row, converted.record) && options_.skipExisting) return;
  Store(row, converted);
}

int Import::Summary(bool written) {
  report_.Flush();
  if (options_.dryRun && options_.verbosity != Verbosity::kQuiet && !preview_.empty()) {
    report_.Say("the first records as they will be stored:");
    for (const std::string& record : preview_) report_.Say("  " + record);
  }
  const bool refused = tally_.bad > 0 && !options_.skipBad;
  const std::string& data = options_.dataPath;
  if (!options_.skipExisting) {
    if (tally_.inFile > 0)
      report_.Say(Counted(tally_.inFile, "row matches a record", "rows match records") +
                  " already in " + data + "; --skip-existing leaves them out");
    if (tally_.repeated > 0)
      report_.Say(Counted(tally_.repeated, "row repeats", "rows repeat") +
                  " an earlier row (same Title, Artist and Release Year); --skip-existing leaves "
                  "them out");
  }
  std::string line = data + ": " + Counted(tally_.rowsRead, "row", "rows") + " read, " +
                     Counted(refused ? 0 : tally_.added, "record", "records") + " added, " +
                     Counted(refused ? 0 : tally_.reused, "slot", "slots") + " reused, " +
                     Counted(tally_.fieldsCut, "field", "fields") + " cut, " +
                     Counted(tally_.transliterated, "character", "characters") +
                     " transliterated, " + Counted(refused ? 0 : tally_.bad, "row", "rows") +
                     " skipped";
  if (options_.skipExisting && tally_.inFile + tally_.repeated > 0)
    line +=
        ", " + Counted(tally_.inFile + tally_.repeated, "row", "rows") + " already there left out";
  if (refused)
    line += "; " + Counted(tally_.bad, "bad row", "bad rows") +
            ": nothing written (--skip-bad imports the others)";
  else if (options_.dryRun)
    line += " (dry run: nothing written)";
  else if (!written)
    line += " (unchanged)";
  report_.Say(line);
  return refused ? 1 : 0;
}

// The rows are converted and stored as they are read; the data file is written once, at the end,
// when no row was bad.
int Import::Run() {
  FileImage csvFile = ReadWholeFile(options_.csvPath, Readable::kPipesToo);
  if (!csvFile.existed) throw SystemError(codes::kFileNotFound, "opening " + options_.csvPath);
  const DecodedText text = DecodeText(std::move(csvFile.bytes), options_.encoding);
  if (!text.error.empty()) {
    if (text.errorLine > 0)
      report_.AtLine(text.errorLine, text.error + "; nothing written");
    else
      report_.Say(text.error + "; nothing written");
    return 1;
  }
  readAs_ = text.readAs;
  if (text.guessed)
    report_.Tell(options_.csvPath + ": read as " + text.readAs +
                 " (it is not UTF-8; --encoding names another)");
  delimiter_ = options_.delimiter != 0 ? options_.delimiter : DetectDelimiter(text.utf8);
  HeldFile held(options_.dataPath,
                options_.dryRun ? HeldFile::Purpose::kReading : HeldFile::Purpose::kReplacing,
                options_.waitSeconds);
  const FileImage& data = held.Image();
  LearnRecordsInFile(data.bytes);
  HeadlessStorage storage(
      options_.dataPath, held.TakeBytes(),
      std::min<std::size_t>(LinesIn(text.utf8), RecordCapacity) * kRecordLength);
  DataFileGuard guard;
  OpenDataFile();
  if (CountRecords() > RecordCapacity)
    throw std::runtime_error(CurrentFile + ": File too large (more than 32000 records)");
  const bool headerRow = !options_.columns || options_.header;
  if (options_.columns && !headerRow) UseColumns(*options_.columns, 0, false);
  CsvRowReader reader(text.utf8, delimiter_);
  CsvRow row;
  for (int skipped = 0; skipped < options_.skipRows && reader.Next(row); ++skipped) {
  }
  while (reader.Next(row)) {
    if (!converter_) {
      if (!Header(row)) return 1;
      continue;
    }
    AddRow(row);
  }
  CloseDataFile();
  if ((tally_.bad > 0 && !options_.skipBad) || options_.dryRun) return Summary(false);
  const bool write = tally_.added > 0 || !data.existed;
  if (write) held.Replace(storage.Image());
  return Summary(write);
}

}  // namespace

int ImportCsv(const ImportOptions& options, std::ostream& err) {
  return ReportingFailure(err, "; nothing written", [&] { return Import(options, err).Run(); });
}

}  // namespace songbin::companion
