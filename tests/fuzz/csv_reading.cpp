// Fuzz target: songbin-csv import's reading path, up to the records it would store: any bytes
// decoded (as they are found, or in a named encoding), the lines a --skip leaves out and a sep=
// line, the separator found, the rows read, the first named as a header, and every row after it
// converted (the field rules, the romanisation, code page 437), and a track list's rows gathered
// into albums. Nothing may crash or read out of
// bounds, and what the converter gives must be a record a data file can hold.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "companion/albums.h"
#include "companion/columns.h"
#include "companion/csv_reader.h"
#include "companion/decode_text.h"
#include "companion/row_record.h"

namespace {

using namespace songbin;
using namespace songbin::companion;

void Check(bool ok, const char* what) {
  if (ok) return;
  std::fprintf(stderr, "csv_reading: %s\n", what);
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  // The first byte chooses how the file is read: its encoding, and the lines --skip leaves out.
  const std::uint8_t how = data[0];
  const std::string bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
  const DecodedText text = DecodeText(bytes, how & 0x80 ? "ISO-8859-15" : "");
  if (!text.error.empty()) {
    Check(text.errorLine >= 0, "an error before the first line");
    return 0;
  }
  int line = 0;
  std::string_view rows = AfterLines(text.utf8, how & 3, line);
  Check(line >= 1 && line <= 4, "the lines left out miscounted");
  std::string_view afterSeparatorLine;
  const std::optional<char> named = SeparatorLine(rows, afterSeparatorLine);
  if (named) rows = afterSeparatorLine;
  const char delimiter = named ? *named : DetectDelimiter(rows);
  CsvRowReader reader(rows, delimiter, line);
  CsvRow row;
  std::optional<RowConverter> converter;
  std::vector<Track> tracks;
  int last = 0;
  while (reader.Next(row)) {
    Check(row.line > last && row.line >= line, "rows out of the order of their lines");
    last = row.line;
    if (!converter) {
      ColumnMap map = MapHeader(row.fields);
      Check(map.fieldOf.size() == row.fields.size() && map.names.size() == row.fields.size(),
            "a header mapped to another width");
      if (!map.HasField(kTitle)) return 0;
      ConvertRules rules;
      rules.width = row.fields.size();
      rules.decimalComma = delimiter == ';';
      rules.asWritten = map.hasRecordColumn;
      const int recordColumn = map.recordColumn;
      converter.emplace(std::move(map), rules);
      if (recordColumn >= 0) converter->PlaceRecords(RecordNumbersRise(reader, recordColumn));
      continue;
    }
    const RowRecord made = converter->Convert(row);
    Check(made.place >= 0 && made.place <= 320009, "a slot past any number the column holds");
    Check(made.fieldsCut <= kFieldCount, "more fields cut than a record has");
    if (converter->Columns().trackList) {
      const ColumnMap& map = converter->Columns();
      Track& track = tracks.emplace_back();
      track.album = FieldAt(row, map.columnOf[kTitle]);
      track.albumArtist = FieldAt(row, map.artist.albumArtist);
      track.artist = converter->ArtistOf(row, false);
      track.year = FieldAt(row, map.columnOf[kReleaseYear]);
    }
  }
  // A track list's albums: each of some of the tracks, in the order of their first.
  const std::vector<Album> albums = GatherAlbums(tracks);
  std::size_t gathered = 0;
  for (std::size_t n = 0; n < albums.size(); ++n) {
    Check(albums[n].tracks > 0 && albums[n].first < tracks.size(), "an album of no track");
    Check(n == 0 || albums[n].first > albums[n - 1].first, "albums out of the tracks' order");
    gathered += albums[n].tracks;
  }
  Check(gathered <= tracks.size(), "more tracks in albums than were given");
  return 0;
}
