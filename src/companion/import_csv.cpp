// songbin-csv import.
#include "companion/import_csv.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <stdexcept>
#include <utility>
#include <vector>

#include "companion/albums.h"
#include "companion/command_failure.h"
#include "companion/csv_reader.h"
#include "companion/decode_text.h"
#include "companion/record_batch.h"
#include "companion/row_record.h"
#include "datafile/data_file.h"
#include "storage/error.h"
#include "storage/file_image.h"

namespace songbin::companion {

namespace {

constexpr std::size_t kNamesShown = 10;    // of the ignored columns, in one message
constexpr std::size_t kColumnsShown = 40;  // of the mapping a dry run shows

std::string Trimmed(std::string text) {
  const std::size_t start = text.find_first_not_of(' ');
  if (start == std::string::npos) return {};
  return text.substr(start, text.find_last_not_of(' ') - start + 1);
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

BatchOptions BatchOf(const ImportOptions& options) {
  BatchOptions batch;
  batch.dataPath = options.dataPath;
  batch.source = options.csvPath;
  batch.dryRun = options.dryRun;
  batch.skipBad = options.skipBad;
  batch.skipExisting = options.skipExisting;
  batch.waitSeconds = options.waitSeconds;
  batch.noLock = options.noLock;
  batch.verbosity = options.verbosity;
  return batch;
}

// The rows of the CSV file, each made a record and handed to the batch with its line.
class Import {
 public:
  Import(const ImportOptions& options, std::ostream& err)
      : options_(options), batch_(BatchOf(options), err), report_(batch_.Report()) {}
  int Run();

 private:
  Origin At(int line) const { return {options_.csvPath, line}; }
  bool Header(const CsvRow& header);
  std::string NoTitleHint(const CsvRow& header) const;
  int HeaderBelow(const CsvRow& header) const;
  void AddTrack(const CsvRow& row);
  void AddAlbums();
  void UseColumns(ColumnMap map, std::size_t width, bool fromHeader);
  void ShowMapping(const ColumnMap& map) const;

  const ImportOptions& options_;
  RecordBatch batch_;
  BatchReport& report_;
  std::optional<RowConverter> converter_;
  char delimiter_ = ',';
  std::string_view rows_;  // the text after the lines left out, from line firstLine_
  int firstLine_ = 1;
  std::string readAs_;
  // A track list's tracks, and the line of each.
  std::vector<Track> tracks_;
  std::vector<int> trackLines_;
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
    const std::string use = map.Use(column);
    if (column >= kColumnsShown && use.empty()) {
      ++hidden;
      continue;
    }
    report_.Say("  " + std::to_string(column + 1) + " " + Quoted(map.names[column]) + ": " +
                (use.empty() ? std::string("ignored") : use));
  }
  if (hidden > 0)
    report_.Say("  and " + Counted(static_cast<long long>(hidden), "column", "columns") +
                " more, ignored");
}

void Import::UseColumns(ColumnMap map, std::size_t width, bool fromHeader) {
  if (!map.ignored.empty()) report_.Tell("columns ignored: " + ListOf(map.ignored));
  for (int field : {kArtist, kReleaseYear, kValue})
    if (!map.HasField(field))
      report_.Tell("warning: no column of " + options_.csvPath + " gives " +
                   (field == kArtist ? "an " : "a ") + FieldNames[field] + ": " +
                   FieldNames[field] + " is blank in every record");
  if (options_.dryRun && options_.verbosity != Verbosity::kQuiet) ShowMapping(map);
  ConvertRules rules;
  rules.width = fromHeader ? width : 0;
  rules.decimalComma = delimiter_ == ';';
  rules.asWritten = map.hasRecordColumn;
  converter_.emplace(std::move(map), rules);
}

// The line of the first few after `header` that would be a header with a Title (a title line
// stands above it), or 0.
int Import::HeaderBelow(const CsvRow& header) const {
  constexpr int kLinesLooked = 5;
  for (int line = header.line + 1; line <= header.line + kLinesLooked; ++line) {
    int at = 0;
    const std::string_view below = AfterLines(rows_, line - firstLine_, at);
    if (below.empty()) break;
    CsvRowReader reader(below,
                        options_.delimiter != 0 ? options_.delimiter : DetectDelimiter(below));
    CsvRow row;
    if (reader.Next(row) && row.line == 1 && MapHeader(row.fields).HasField(kTitle)) return line;
  }
  return 0;
}

// What a header without a Title looks like, so that the user sees why.
std::string Import::NoTitleHint(const CsvRow& header) const {
  if (const int line = HeaderBelow(header))
    return "the header row names no Title column, but line " + std::to_string(line) +
           " would: --skip " + std::to_string(line - 1) + " leaves out the lines above it";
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
    report_.At(At(header.line), header.unclosedQuote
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
    report_.At(At(header.line), NoTitleHint(header));
    return false;
  }
  UseColumns(std::move(map), header.fields.size(), true);
  return true;
}

// A row of a track list: one track of an album, kept until all are read. One unfit as it was read
// is a bad row.
void Import::AddTrack(const CsvRow& row) {
  const std::vector<std::string> faults = converter_->RowFaults(row);
  if (!faults.empty()) {
    std::string what;
    for (const std::string& fault : faults) what += (what.empty() ? "" : "; ") + fault;
    batch_.AlsoRead(1);
    batch_.Bad(At(row.line), what);
    return;
  }
  const ColumnMap& map = converter_->Columns();
  const auto field = [&](int column) { return Trimmed(std::string(FieldAt(row, column))); };
  Track& track = tracks_.emplace_back();
  track.album = field(map.columnOf[kTitle]);
  track.albumArtist = field(map.artist.albumArtist);
  track.artist = Trimmed(converter_->ArtistOf(row, false));
  track.year = field(map.columnOf[kReleaseYear]);
  track.style = field(map.columnOf[kStyle]);
  track.format = field(map.columnOf[kFormat]);
  track.origin = At(row.line).Shown();
  trackLines_.push_back(row.line);
}

// The albums the tracks make (companion/albums.h, the rule the music-file scan follows too), each
// converted as a row of its own and handed to the batch as from the line of its first track.
void Import::AddAlbums() {
  const std::vector<Album> albums = GatherAlbums(tracks_);
  const auto loose = std::count_if(tracks_.begin(), tracks_.end(),
                                   [](const Track& track) { return track.album.empty(); });
  // The rows counted are those that made the albums; a row without an album is told apart.
  const auto gathered = static_cast<long long>(tracks_.size()) - loose;
  report_.Tell(options_.csvPath + ": " + Counted(gathered, "track row", "track rows") + " made " +
               Counted(static_cast<long long>(albums.size()), "album", "albums"));
  if (loose > 0)
    report_.Tell(options_.csvPath + ": " +
                 Counted(loose, "track row names no album and makes none",
                         "track rows name no album and make none"));
  const ColumnMap& map = converter_->Columns();
  // The album's texts where its tracks' stood: its artist in the first of the artist columns.
  const ArtistColumns& artists = map.artist;
  const int artistColumn = artists.albumArtist >= 0 ? artists.albumArtist
                           : artists.artist >= 0    ? artists.artist
                                                    : artists.lastName;
  CsvRow row;
  for (std::size_t n = 0; n < albums.size(); ++n) {
    const Album& album = albums[n];
    row.line = trackLines_[album.first];
    row.fields.assign(map.fieldOf.size(), std::string());
    const auto put = [&row](int column, const std::string& text) {
      if (column >= 0) row.fields[static_cast<std::size_t>(column)] = text;
    };
    put(map.columnOf[kTitle], album.title);
    put(artistColumn, album.artist);
    put(map.columnOf[kReleaseYear], album.year);
    put(map.columnOf[kStyle], album.style);
    put(map.columnOf[kFormat], album.format);
    batch_.Add(At(row.line), converter_->Convert(row));
    if (batch_.Full()) {
      batch_.DoNotFit(static_cast<long long>(albums.size() - n - 1));
      break;
    }
  }
  // The summary counts the rows of the file: the tracks beyond the one each album stands for.
  batch_.AlsoRead(static_cast<long long>(tracks_.size() - albums.size()));
}

// The rows are converted and handed to the batch as they are read.
int Import::Run() {
  FileImage csvFile = ReadWholeFile(options_.csvPath, Readable::kPipesToo);
  if (!csvFile.existed) throw SystemError(codes::kFileNotFound, "opening " + options_.csvPath);
  const DecodedText text = DecodeText(std::move(csvFile.bytes), options_.encoding);
  if (!text.error.empty()) {
    if (text.errorLine > 0)
      report_.At(At(text.errorLine), text.error + "; nothing written");
    else
      report_.Say(text.error + "; nothing written");
    return 1;
  }
  readAs_ = text.readAs;
  if (text.guessed)
    report_.Tell(options_.csvPath + ": read as " + text.readAs +
                 " (it is not UTF-8; --encoding names another)");
  // --skip leaves out lines, as the messages number them; a "sep=" line after them names the
  // separator, else it is found from the lines that follow.
  rows_ = AfterLines(text.utf8, options_.skipRows, firstLine_);
  std::string_view afterSeparatorLine;
  const std::optional<char> named = SeparatorLine(rows_, afterSeparatorLine);
  if (named) {
    rows_ = afterSeparatorLine;
    ++firstLine_;
  }
  delimiter_ = options_.delimiter != 0 ? options_.delimiter
               : named                 ? *named
                                       : DetectDelimiter(rows_);
  batch_.Open(LinesIn(text.utf8));
  const bool headerRow = !options_.columns || options_.header;
  if (options_.columns && !headerRow) UseColumns(*options_.columns, 0, false);
  CsvRowReader reader(rows_, delimiter_, firstLine_);
  CsvRow row;
  while (reader.Next(row)) {
    if (!converter_) {
      if (!Header(row)) return 1;
      if (converter_->Columns().recordColumn >= 0)
        converter_->PlaceRecords(RecordNumbersRise(reader, converter_->Columns().recordColumn));
      continue;
    }
    if (converter_->Columns().trackList) {
      AddTrack(row);
      continue;
    }
    batch_.Add(At(row.line), converter_->Convert(row));
    // What the data file has no room for is counted, not made into records.
    if (batch_.Full()) {
      long long more = 0;
      while (reader.Next(row)) ++more;
      batch_.DoNotFit(more);
    }
  }
  if (converter_ && converter_->Columns().trackList) AddAlbums();
  return batch_.Finish();
}

}  // namespace

int ImportCsv(const ImportOptions& options, std::ostream& err) {
  return ReportingFailure(err, "; nothing written", [&] { return Import(options, err).Run(); });
}

}  // namespace songbin::companion
