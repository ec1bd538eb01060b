// The same-item check of an import: Title, Artist and Release Year without blanks around them and
// in capitals; where an item was first met is kept, in the data file or in the CSV file, however
// many items the table has grown to hold.
#include "companion/same_items.h"

#include <gtest/gtest.h>

#include <string>

namespace songbin::companion {
namespace {

ItemRecord Item(const std::string& title, const std::string& artist, const std::string& year,
                const std::string& style = "") {
  ItemRecord record;
  record.Clear();
  record.SetField(kTitle, title);
  record.SetField(kArtist, artist);
  record.SetField(kReleaseYear, year);
  record.SetField(kStyle, style);
  return record;
}

void ExpectMet(const std::optional<SameItems::Met>& met, bool inDataFile, std::int32_t at,
               const std::string& what) {
  ASSERT_TRUE(met.has_value()) << what;
  EXPECT_EQ(met->inDataFile, inDataFile) << what;
  EXPECT_EQ(met->at, at) << what;
}

TEST(SameItems, MatchesTheThreeFieldsWithoutBlanksOrCaseAndKeepsTheFirstPlace) {
  SameItems items;
  EXPECT_FALSE(items.Meet(Item("Kind of Blue", "Miles Davis", "1959"), true, 1));
  ExpectMet(items.Meet(Item("Kind of Blue", "Miles Davis", "1959"), true, 2), true, 1,
            "a second record of the file");
  ExpectMet(items.Meet(Item("  KIND OF BLUE ", "miles davis", "1959", "Jazz"), false, 7), true, 1,
            "case, blanks around and other fields do not count");
  EXPECT_FALSE(items.Meet(Item("Kind of Blue", "Miles Davis", "1960"), false, 8));
  EXPECT_FALSE(items.Meet(Item("Kind ofBlue", "Miles Davis", "1959"), false, 9));
  // The fields are kept apart: text moved from one field to the next is another item.
  EXPECT_FALSE(items.Meet(Item("Kind of", "Blue Miles Davis", "1959"), false, 10));
  ExpectMet(items.Meet(Item("kind of", "blue miles davis", "1959"), false, 11), false, 10,
            "an earlier row");
  // Code page 850 capitals: an accented small letter matches its capital.
  EXPECT_FALSE(items.Meet(Item("\x82t\x82", "A", ""), false, 12));  // "été"
  ExpectMet(items.Meet(Item("\x90T\x90", "a", ""), false, 13), false, 12, "accented capitals");
}

TEST(SameItems, KeepsEveryItemAsTheTableGrows) {
  SameItems items;
  constexpr int kItems = 5000;
  for (int n = 1; n <= kItems; ++n)
    EXPECT_FALSE(items.Meet(Item("Album " + std::to_string(n), "Artist", ""), n % 2 == 0, n)) << n;
  for (int n = 1; n <= kItems; ++n)
    ExpectMet(items.Meet(Item("album " + std::to_string(n), "ARTIST", ""), false, kItems + n),
              n % 2 == 0, n, "item " + std::to_string(n));
}

}  // namespace
}  // namespace songbin::companion
