// Column names and the fields they fill; dates as years.
#include "csv/columns.h"

#include <gtest/gtest.h>

#include "csv/row_record.h"
#include "datafile/data_file.h"

namespace songbin::csv {
namespace {

// Checks how column names choose the fields of a record, and how a date is reduced to its year.
// FieldForName judges a single name, while MapHeader and ParseColumnList turn a whole row of names
// into one field for each column. An unknown name is ignored and listed when it comes from a
// header, but is an error in a column list.
TEST(Columns, NamesOfOtherToolsFillTheSixFieldsWithoutRegardToCase) {
  const struct {
    std::string name;
    std::optional<int> field;
  } cases[] = {
      {"Title", kTitle},      {"ALBUM", kTitle},
      {" artist ", kArtist},  {"Release Year", kReleaseYear},
      {"year", kReleaseYear}, {"Released", kReleaseYear},
      {"Style", kStyle},      {"Genre", kStyle},
      {"genres", kStyle},     {"Format", kFormat},
      {"Media", kFormat},     {"Medium", kFormat},
      {"Value", kValue},      {"Price", kValue},
      {"Record", kNoField},   {"Label", std::nullopt},
      {"", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(FieldForName(c.name), c.field) << c.name;
}

TEST(Columns, AnOnlineCatalogueExportMapsAsItIs) {
  const ColumnMap map =
      MapHeader({"Catalog#", "Artist", "Title", "Label", "Format", "Rating", "Released",
                 "release_id", "CollectionFolder", "Date Added", "Style", "Genre"});
  EXPECT_EQ(map.fieldOf,
            (std::vector<int>{kNoField, kArtist, kTitle, kNoField, kFormat, kNoField, kReleaseYear,
                              kNoField, kNoField, kNoField, kStyle, kNoField}));
  // The second column for Style is ignored, and said so with the unknown ones.
  EXPECT_EQ(map.ignored, (std::vector<std::string>{"Catalog#", "Label", "Rating", "release_id",
                                                   "CollectionFolder", "Date Added", "Genre"}));
}

TEST(Columns, AListNamesTheColumnsOfAFileWithoutHeader) {
  std::string error;
  // An empty place between commas passes over a column, here the fourth to the sixth.
  const auto map = ParseColumnList("Title,Artist,Release Year,,,,Style", error);
  ASSERT_TRUE(map) << error;
  EXPECT_EQ(map->fieldOf, (std::vector<int>{kTitle, kArtist, kReleaseYear, kNoField, kNoField,
                                            kNoField, kStyle}));
  // Refused are an unknown name, two names for the same field, a list without a title and an empty
  // list.
  for (const std::string bad : {"Title,Label", "Title,Album", "Artist,Year", ""}) {
    error.clear();
    EXPECT_FALSE(ParseColumnList(bad, error)) << bad;
    EXPECT_FALSE(error.empty()) << bad;
  }
}

TEST(Columns, ADateGivesItsYear) {
  // Only four digits alone or followed by a two-digit month, with or without a day, give a year;
  // month and day may be 00. Other text comes back unchanged.
  const struct {
    std::string in, out;
  } cases[] = {{"1997-05-21", "1997"}, {"1997-05", "1997"},      {"1997-00-00", "1997"},
               {"1997", "1997"},       {"97-05-21", "97-05-21"}, {"1997-05-21x", "1997-05-21x"},
               {"c. 1960", "c. 1960"}, {"1997-", "1997-"}};
  for (const auto& c : cases) EXPECT_EQ(YearOfDate(c.in), c.out) << c.in;
}

}  // namespace
}  // namespace songbin::csv
