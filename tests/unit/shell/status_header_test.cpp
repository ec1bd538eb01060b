// The main screen's frame as StatusHeader draws it.
#include "shell/status_header.h"

#include <gtest/gtest.h>

#include "datafile/data_file.h"
#include "flows/screen_checks.h"
#include "support/flow_test.h"

namespace songbin::testing {
namespace {

class StatusHeaderTest : public FlowTest {};

TEST_F(StatusHeaderTest, DrawsBannerStatusLineAndLinesOverABlueScreen) {
  DrawBackdrop();
  // A narrower window is set beforehand, so that the checks for 1 and 25 below show StatusHeader
  // putting the full screen back.
  ViewPrint(5, 23);
  script().Sleep(3723000);  // 1 h 2 min 3 s after 13:45:30
  StatusHeader();
  const std::string blank(80, ' ');
  const ScreenRows expected = {
      "                          >>  S O N G B I N  <<                                 ",
      "════════════════════════════════════════════════════════════════════════════════",
      "Current file: MUSIC1.DAT     Current mode:            Current time: 14:47:33    ",
      "════════════════════════════════════════════════════════════════════════════════",
      blank,
      blank,
      blank,
      blank,
      blank,
      blank,
      blank,
      blank,
      blank,
      blank,
      blank,
      blank,
      blank,
      blank,
      blank,
      blank,
      blank,
      blank,
      blank,
      "────────────────────────────────────────────────────────────────────────────────",
      blank,
  };
  ExpectRows(screen(), 0, expected);
  EXPECT_EQ(screen().RowColours(0, 1), Repeated("57", 80));
  // Each cell gives two hex digits, foreground then background. The runs follow the row's fields:
  // a 14-character caption, 15 for the name, a caption, 11 for the mode, a caption, 12 for the
  // time, 80 in all.
  EXPECT_EQ(screen().RowColours(0, 3), Repeated("f1", 14) + Repeated("71", 15) +
                                           Repeated("f1", 14) + Repeated("71", 11) +
                                           Repeated("f1", 14) + Repeated("71", 12));
  for (int row : {2, 4, 24}) EXPECT_EQ(screen().RowColours(0, row), Repeated("b1", 80));
  // Only the background is checked here, as these rows hold no text whose foreground could show.
  for (int row = 5; row <= 23; ++row)
    for (int col = 1; col <= 80; ++col) EXPECT_EQ(screen().At(0, row, col).bg, 1);
  EXPECT_EQ(screen().RowColours(0, 25), Repeated("07", 80));
  // The expected rows above show these cells as spaces, so the code itself has to be looked at
  // separately.
  EXPECT_EQ(screen().At(0, 1, 1).ch, 0) << "blank cells hold code 0";
  EXPECT_EQ(screen().At(0, 25, 80).ch, 0);
  EXPECT_EQ(screen().At(0, 3, 44).ch, 0) << "the mode field is left blank";
  EXPECT_EQ(screen().WindowTop(), 1);
  EXPECT_EQ(screen().WindowBottom(), 25);
  EXPECT_EQ(screen().Foreground(), 0);
  EXPECT_EQ(screen().Background(), 7);
}

// The caption fills columns 1 to 14, so 12 characters end at 26 and three blanks lead to "Current
// mode: " at column 30.
TEST_F(StatusHeaderTest, ATwelveCharacterNameEndsAtColumn26) {
  CurrentFileName = "ABCDEFGH.DAT";
  StatusHeader();
  EXPECT_EQ(Text(screen(), 0, 3, 1, 44), "Current file: ABCDEFGH.DAT   Current mode:  ");
  // The shorter name is drawn over the longer one: without blanking the rest of the field, the old
  // ".DAT" in columns 23 to 26 would stay behind "ROCK.DAT".
  CurrentFileName = "ROCK.DAT";
  StatusHeader();
  EXPECT_EQ(Text(screen(), 0, 3, 1, 30), "Current file: ROCK.DAT       C");
}

// A long name would run over "Current mode: " (and past the row): it is shortened to end before
// column 29, keeping its start and its extension; the name itself is unchanged.
TEST_F(StatusHeaderTest, ALongFileNameIsShortenedToEndBeforeColumn29) {
  const struct {
    std::string name, shown;
  } cases[] = {
      {"ROCK.DAT", "ROCK.DAT"},
      {"ABCDEFGHIJ.DAT", "ABCDEFGHIJ.DAT"},  // 14 characters fit
      {"ABCDEFGHIJK.DAT", "ABCDEF...K.DAT"},
      {"MY_COLLECTION_2024.DAT", "MY_COL...4.DAT"},
      {std::string(250, 'N') + ".DAT", "NNNNNN...N.DAT"},
  };
  for (const auto& c : cases) {
    CurrentFileName = c.name;
    StatusHeader();
    // Names are cut to 14 characters, so one blank or more remains of the 15. "ABCDEFGHIJK.DAT"
    // has 15 and becomes its first 6, three dots and its last 5.
    const std::string shown = c.shown + std::string(15 - c.shown.size(), ' ');
    EXPECT_EQ(screen().RowText(0, 3),
              "Current file: " + shown + "Current mode:            Current time: 13:45:30    ")
        << c.name;
    // Uncut, the 254-character name would start at column 15 of row 3 and run on through row 5.
    EXPECT_EQ(screen().RowText(0, 5), std::string(80, ' ')) << c.name;
    EXPECT_EQ(CurrentFileName, c.name);
  }
}

}  // namespace
}  // namespace songbin::testing
