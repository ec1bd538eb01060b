// Column names and the fields they fill.
#include "companion/columns.h"

#include <gtest/gtest.h>

#include "datafile/data_file.h"

namespace songbin::companion {
namespace {

TEST(Columns, NamesOfOtherToolsFillTheSixFieldsWithoutRegardToCaseBlanksOrDashes) {
  const struct {
    std::string name;
    std::optional<int> field;
  } cases[] = {
      {"Title", kTitle},
      {"ALBUM", kTitle},
      {"Release", kTitle},
      {"name", kTitle},
      {" artist ", kArtist},
      {"Album Artist", kArtist},
      {"album_artist", kArtist},
      {"albumartist", kArtist},
      {"Release Year", kReleaseYear},
      {"year", kReleaseYear},
      {"Released", kReleaseYear},
      {"Date", kReleaseYear},
      {"Original-Date", kReleaseYear},
      {"First Release Date", kReleaseYear},
      {"Genre", kStyle},
      {"Media Type", kFormat},
      {"MediaType", kFormat},
      {"Kind", kFormat},
      {"Cost", kValue},
      {"Paid", kValue},
      {"Record", kNoField},
      // The names other tools write, of the usual words, in English, German, French, Spanish.
      {"Album Title", kTitle},
      {"Album Name", kTitle},
      {"T\u00cdTULO", kTitle},
      {"Artist Name", kArtist},
      {"Artists", kArtist},
      {"K\u00fcnstler", kArtist},
      {"Release Date", kReleaseYear},
      {"Release_Date", kReleaseYear},
      {"Original Release Date", kReleaseYear},
      {"Year Released", kReleaseYear},
      {"Original Year", kReleaseYear},
      {"Erscheinungsjahr", kReleaseYear},
      {"Ann\u00e9e", kReleaseYear},
      {"Styles", kStyle},
      {"G\u00e9nero", kStyle},
      {"Media Format", kFormat},
      {"Support", kFormat},
      {"Current Value", kValue},
      {"Purchase Price", kValue},
      {"Price Paid", kValue},
      {"Amount", kValue},
      {"Wert", kValue},
      {"Prix", kValue},
      {"First Name", kArtist},
      {"Last Name localized", kArtist},
      {"Label", std::nullopt},
      {"Purchase Date", std::nullopt},
      {"Date Added", std::nullopt},
      {"Track Number", kNoField},
      {"Date Added", std::nullopt},
      {"release_id", std::nullopt},
      {"", std::nullopt},
  };
  for (const auto& c : cases) {
    const auto known = KnownColumnName(c.name);
    EXPECT_EQ(known ? std::optional<int>(known->field) : std::nullopt, c.field) << c.name;
  }
}

TEST(Columns, ACatalogueExportMapsAndTheFirstChoiceOfNamesWins) {
  const ColumnMap map =
      MapHeader({"Catalog#", "Artist", "Title", "Label", "Format", "Rating", "Released",
                 "release_id", "CollectionFolder", "Date Added", "Style", "Genre"});
  EXPECT_EQ(map.fieldOf,
            (std::vector<int>{kNoField, kArtist, kTitle, kNoField, kFormat, kNoField, kReleaseYear,
                              kNoField, kNoField, kNoField, kStyle, kNoField}));
  EXPECT_TRUE(map.yearFromDates);
  EXPECT_EQ(map.ignored, (std::vector<std::string>{"Catalog#", "Label", "Rating", "release_id",
                                                   "CollectionFolder", "Date Added", "Genre"}));
  // Album Artist before artist wherever it stands, the artist where it is blank; Album before
  // Name; Release Year as written.
  const ColumnMap library = MapHeader({"Name", "artist", "Album", "Album Artist", "Release Year"});
  EXPECT_EQ(library.fieldOf, (std::vector<int>{kNoField, kArtist, kTitle, kArtist, kReleaseYear}));
  EXPECT_EQ(library.artist.albumArtist, 3);
  EXPECT_EQ(library.artist.artist, 1);
  EXPECT_EQ(library.columnOf[kArtist], 3);
  EXPECT_EQ(library.Use(1), "fills Artist where the album artist is blank");
  EXPECT_FALSE(library.yearFromDates);
  EXPECT_TRUE(MapHeader({"Record", "Title"}).hasRecordColumn);
}

// Each field's names rank: the album's year before the edition's, what an item is worth before
// what was paid, the whole artist before its names in parts, and a localized twin after its name.
TEST(Columns, OfTwoNamesForAFieldTheFirstChoiceFillsItAndTheOtherIsIgnored) {
  const struct {
    std::vector<std::string> header;
    int field;
    std::string chosen;
  } cases[] = {
      {{"Title", "Release Date", "Original Release Date"}, kReleaseYear, "Original Release Date"},
      {{"Title", "Year", "Original Year"}, kReleaseYear, "Original Year"},
      {{"Title", "Purchase Price", "Current Value"}, kValue, "Current Value"},
      {{"Title", "Price Paid", "Value"}, kValue, "Value"},
      {{"Title", "Amount", "Price"}, kValue, "Price"},
  };
  for (const auto& c : cases) {
    const ColumnMap map = MapHeader(c.header);
    ASSERT_TRUE(map.HasField(c.field)) << c.chosen;
    EXPECT_EQ(map.names[static_cast<std::size_t>(map.columnOf[c.field])], c.chosen);
    EXPECT_EQ(map.ignored.size(), 1u) << c.chosen;
  }
  // A rating site's artist in two columns, with their localized twins ignored.
  const ColumnMap rated =
      MapHeader({"RYM Album", " First Name", "Last Name", "First Name localized",
                 " Last Name localized", "Title", "Release_Date", "Purchase Date"});
  EXPECT_EQ(rated.artist.firstName, 1);
  EXPECT_EQ(rated.artist.lastName, 2);
  EXPECT_EQ(rated.columnOf[kArtist], 1);
  EXPECT_TRUE(rated.yearFromDates);
  EXPECT_EQ(rated.ignored, (std::vector<std::string>{"RYM Album", "First Name localized",
                                                     "Last Name localized", "Purchase Date"}));
}

// A Title or Name beside an Album, or a column of track numbers beside it, makes a track list whose
// Title is the album's; an Album alone, or a Title alone, is a list of albums.
TEST(Columns, TrackLevelColumnsBesideAnAlbumMakeATrackList) {
  const struct {
    std::vector<std::string> header;
    bool trackList;
    std::string title;
  } cases[] = {
      {{"Name", "Artist", "Album Artist", "Album", "Genre", "Kind", "Year"}, true, "Album"},
      {{"Title", "Album", "Artist"}, true, "Album"},
      {{"Track Title", "Track Number", "Album", "Artist"}, true, "Album"},
      {{"Album Title", "Disc Number", "Artist"}, true, "Album Title"},
      {{"Album", "Artist", "Year"}, false, "Album"},
      {{"Title", "Artist", "Track Number"}, false, "Title"},
      {{"Release", "Artist", "Date"}, false, "Release"},
  };
  for (const auto& c : cases) {
    const ColumnMap map = MapHeader(c.header);
    EXPECT_EQ(map.trackList, c.trackList) << c.title;
    ASSERT_TRUE(map.HasField(kTitle)) << c.title;
    EXPECT_EQ(map.names[static_cast<std::size_t>(map.columnOf[kTitle])], c.title);
  }
  const ColumnMap player = MapHeader({"Name", "Album", "Track Number", "Label"});
  EXPECT_EQ(player.ignored, (std::vector<std::string>{"Label"}));
  EXPECT_EQ(player.Use(0), "a track's own (the rows make albums)");
  // A list names no track list: its Album is its Title.
  std::string error;
  EXPECT_FALSE(ParseColumnList("Title,Album", error));
  const auto listed = ParseColumnList("Album,Track Number,Artist", error);
  ASSERT_TRUE(listed) << error;
  EXPECT_FALSE(listed->trackList);
  EXPECT_EQ(listed->columnOf[kArtist], 2);
}

// A header of a million columns maps in one pass.
TEST(Columns, AWideHeaderMapsInTimeLinearInItsWidth) {
  std::vector<std::string> header(1000000, "Notes");
  header[999999] = "Title";
  const ColumnMap map = MapHeader(header);
  EXPECT_EQ(map.columnOf[kTitle], 999999);
  EXPECT_EQ(map.ignored.size(), 999999u);
}

TEST(Columns, AListNamesTheColumnsOfAFile) {
  std::string error;
  const auto map = ParseColumnList("Title,Artist,Release Year,,,,Style", error);
  ASSERT_TRUE(map) << error;
  EXPECT_EQ(map->fieldOf, (std::vector<int>{kTitle, kArtist, kReleaseYear, kNoField, kNoField,
                                            kNoField, kStyle}));
  for (const std::string bad : {"Title,Label", "Title,Album", "Artist,Year", ""}) {
    error.clear();
    EXPECT_FALSE(ParseColumnList(bad, error)) << bad;
    EXPECT_FALSE(error.empty()) << bad;
  }
}

}  // namespace
}  // namespace songbin::companion
