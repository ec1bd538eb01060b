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
      {"Label", std::nullopt},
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
  // Album Artist before artist wherever it stands; Album before Name; Release Year as written.
  const ColumnMap library = MapHeader({"Name", "artist", "Album", "Album Artist", "Release Year"});
  EXPECT_EQ(library.fieldOf, (std::vector<int>{kNoField, kNoField, kTitle, kArtist, kReleaseYear}));
  EXPECT_FALSE(library.yearFromDates);
  EXPECT_TRUE(MapHeader({"Record", "Title"}).hasRecordColumn);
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
