#pragma once
// Which field of a record each column of a CSV file fills: by the names in its header row, or
// by a list given on the command line.
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "datafile/data_file.h"

namespace songbin::companion {

inline constexpr int kNoField = -1;

// What part of a field a column gives. Artist has several sources, each taking over where the one
// before is blank on a row: the album artist, the artist, and the artist's name in two columns
// (first and last, as a rating site exports them), joined with a blank.
// A Title column named for the album (Album, Album Title) beside one named for the track (Title,
// Name) or beside a column of track numbers makes the file a track list.
enum class Part { kWhole, kAlbum, kAlbumArtist, kFirstName, kLastName, kRecord, kTrack };

// The columns a row's Artist is read from, in order; -1 where there is none.
struct ArtistColumns {
  int albumArtist = -1;
  int artist = -1;
  int firstName = -1;
  int lastName = -1;
};

struct ColumnMap {
  std::vector<int> fieldOf;        // per column: the record field (Field), or kNoField
  std::vector<Part> partOf;        // per column: the part of its field it gives
  std::vector<std::string> names;  // per column, as the header or the list gives it
  // Per field, the column that fills it (for Artist the first of its sources), or -1.
  std::array<int, kFieldCount> columnOf{-1, -1, -1, -1, -1, -1};
  ArtistColumns artist;
  // The Record column of an export: each row's record goes to the slot it names (an empty data
  // file), or -1.
  int recordColumn = -1;
  // Release Year is filled from a column of dates (Year, Released, Date ...), reduced to their
  // year, not from one named Release Year, which is taken as written.
  bool yearFromDates = false;
  // A Record column: the file is an export of a data file, every row one of its records.
  bool hasRecordColumn = false;
  // A player's track list: each row a track, gathered into albums (companion/albums.h); Title is
  // the album's column, and the track's own columns are read for nothing else.
  bool trackList = false;
  std::vector<std::string> ignored;  // the columns that fill no field, by name

  bool HasField(int field) const { return columnOf[static_cast<std::size_t>(field)] >= 0; }
  // What a column does, for the user: "fills Title", "fills Artist where the album artist is
  // blank", "places the record" ...; empty for a column ignored.
  std::string Use(std::size_t column) const;
};

// What a column name stands for: its field and part, and its rank among the names of those (0 is
// the first choice).
struct KnownName {
  int field;  // a Field, or kNoField for the Record column of an export
  int rank;
  bool isDate;
  Part part = Part::kWhole;
};

// A column name without regard to case, blanks, "_" and "-": the six captions and the names other
// tools give them, made of the usual words in English (and the common ones in German, French and
// Spanish): Title (Album, Album Title, Album Name, Release, Name; in a track list the album's);
// Artist (Album Artist before Artist, Artist Name, Artists, Band; First Name and Last Name joined);
// Release Year as written, or a date column (Original Release Date, Original Year, First Release
// Date, then Year, Year Released, Release Date, Released, Date); Style (Styles, Genre, Genres);
// Format (Media Format, Media, Medium, Media Type, Kind, Carrier); Value (Current Value, Estimated
// Value, Worth, then Price, Purchase Price, Price Paid, Paid, Amount, Cost); Record; and a track's
// (Track Number, Track Title, Disc Number ...).
std::optional<KnownName> KnownColumnName(std::string_view name);

// The header row's columns. Where several columns name one field (and part), the first choice
// among their names fills it (a current value before a purchase price) and the others are ignored.
ColumnMap MapHeader(const std::vector<std::string>& header);

// A list such as "Title,Artist,Release Year,,,,Style", an empty entry skipping a column. An
// unknown name or a field named twice is an error, described in `error`.
std::optional<ColumnMap> ParseColumnList(std::string_view list, std::string& error);

}  // namespace songbin::companion
