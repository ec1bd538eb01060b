// The logo screen at start-up: both logos, the banner moving down rows 1 to 14, a key to go on.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "flows/screen_checks.h"
#include "support/flow_test.h"

namespace songbin::testing {
namespace {

// Screen rows count from 1 and this array from 0, so row r is kLogoScreen[r - 1]. It is the
// finished screen, with the banner already on row 14 and the prompt on row 25; a check of an
// earlier moment has to take those two rows out first.
const ScreenRows kLogoScreen = {
    "                                                                                ",
    "                        ╔╗  ╔╗ ║   ║ ╔═══╗ ══╦══ ╔═══╗                          ",
    "                        ║╚╗╔╝║ ║   ║ ║       ║   ║                              ",
    "                        ║ ╚╝ ║ ║   ║ ╚═══╗   ║   ║                              ",
    "                        ║    ║ ║   ║     ║   ║   ║                              ",
    "                        ║    ║ ╚═══╝ ╚═══╝ ══╩══ ╚═══╝                          ",
    "                                                                                ",
    "         ╔══════╗ ╔══════╗ ╔═╗    ║ ╔══════╗ ╔═════╗   ═══╦═══ ╔═╗    ║         ",
    "         ║        ║      ║ ║ ╚╗   ║ ║        ║     ║      ║    ║ ╚╗   ║         ",
    "         ╚══════╗ ║      ║ ║  ╚╗  ║ ║   ═══╗ ╠═════╩╗     ║    ║  ╚╗  ║         ",
    "                ║ ║      ║ ║   ╚╗ ║ ║      ║ ║      ║     ║    ║   ╚╗ ║         ",
    "         ╚══════╝ ╚══════╝ ║    ╚═╝ ╚══════╝ ╚══════╝  ═══╩═══ ║    ╚═╝         ",
    "                                                                                ",
    "══════════════════════ SONGBIN  Music Collection Database ══════════════════════",
    "                                                                                ",
    "                                SONGBIN v1.1                                    ",
    "                            Catalogue and value                                 ",
    "                            your music records,                                 ",
    "                            search, print, total                                ",
    "                              in your terminal                                  ",
    "                                                                                ",
    "                                                                                ",
    "                                                                                ",
    "                                                                                ",
    "  Press Any key...                                                              ",
};
// Copied from row 14 of the screen above, so a change to the banner's text is made in one place.
// The definition has to stay below kLogoScreen, as globals of one source file are initialised in
// the order they are written.
const std::string kBanner = kLogoScreen[13];
// The parentheses matter: with braces the initializer-list constructor would be chosen, giving the
// two characters "P" (code 80) and space in place of 80 spaces.
const std::string kBlankRow(80, ' ');

class LogoFlow : public FlowTest {
 protected:
  void QuitByKeys() { script().Type("8").Enter().Type("y"); }
};

TEST_F(LogoFlow, LogoWaitsWithTheBannerOnRow14InItsColoursAndAKeyGoesOn) {
  // Set inside the checkpoint and tested after the run, since a checkpoint that was never reached
  // would check nothing and still let the test pass.
  bool shown = false;
  script().Checkpoint([&](const TextScreen& s) {
    shown = true;
    EXPECT_EQ(s.ShownPage(), 0);
    EXPECT_EQ(s.DrawnPage(), 0);
    ExpectRows(s, 0, kLogoScreen);
    EXPECT_EQ(s.RowColours(0, 1), Repeated("70", 80));
    // Each cell's colours take two digits, and the three runs have to add up to the 80 cells of a
    // row: 24 + 30 + 26 puts the upper logo in columns 25 to 54. Row 4, the middle of its five
    // rows, has a colour of its own and is checked separately, as is row 10 in the lower logo.
    for (int row : {2, 3, 5, 6})
      EXPECT_EQ(s.RowColours(0, row), Repeated("70", 24) + Repeated("d0", 30) + Repeated("70", 26))
          << "row " << row;
    EXPECT_EQ(s.RowColours(0, 4), Repeated("70", 24) + Repeated("f0", 30) + Repeated("70", 26));
    for (int row : {8, 9, 11, 12})
      EXPECT_EQ(s.RowColours(0, row), Repeated("70", 9) + Repeated("b0", 62) + Repeated("70", 9))
          << "row " << row;
    EXPECT_EQ(s.RowColours(0, 10), Repeated("70", 9) + Repeated("90", 62) + Repeated("70", 9));
    EXPECT_EQ(s.RowColours(0, 14), Repeated("e4", 80));
    EXPECT_EQ(Colours(s, 0, 16, 31, 45), Repeated("b4", 15));
    for (int row = 17; row <= 20; ++row)
      EXPECT_EQ(s.RowColours(0, row), Repeated("70", 27) + Repeated("f1", 21) + Repeated("70", 32))
          << "row " << row;
    // 1 + 18 + 61 cells: the coloured strip covers columns 2 to 19, one blank on each side of the
    // prompt's 16 characters in columns 3 to 18.
    EXPECT_EQ(s.RowColours(0, 25), "70" + Repeated("c0", 18) + Repeated("70", 61));
    // Page 1 keeps the logo without the banner.
    EXPECT_EQ(s.RowText(1, 14), kBlankRow);
    // Without a row of the logo here, an entirely blank page 1 would pass the check of row 14.
    EXPECT_EQ(s.RowText(1, 10), kLogoScreen[9]);
  });
  script().Key(" ").Checkpoint([](const TextScreen& s) {
    EXPECT_EQ(Text(s, 1, 8, 36, 44), "Main Menu") << "the key goes on to the main menu";
    // Rows 5 to 23 held parts of both logos, the banner and the text, so finding them blank shows
    // that nothing of the logo is left under the menu.
    for (int row = 5; row <= 23; ++row)
      EXPECT_EQ(Text(s, 0, row, 1, 80), kBlankRow) << "row " << row << " of the cleared logo";
    EXPECT_FALSE(s.CursorVisible());
  });
  QuitByKeys();
  EXPECT_EQ(RunProgramFromLogo(), 0);
  EXPECT_TRUE(shown);
}

TEST_F(LogoFlow, BannerMovesDownOneRowAStepFromRow1To14InAboutASecond) {
  struct Frame {
    std::string text;
    std::int64_t ms;
  };
  std::vector<Frame> frames;
  script().onPresent = [&](const TextScreen& s, bool waiting) {
    // Only screens shown while the program waits are kept, and only the first 15, so that the main
    // menu and the exit screen, which come later in the same run, are not taken for banner steps.
    if (waiting && frames.size() < 15)
      frames.push_back({s.PageText(s.ShownPage()), script().MonotonicMs()});
  };
  script().Key(" ");
  QuitByKeys();
  EXPECT_EQ(RunProgramFromLogo(), 0);
  // An assertion that stops the test, because the lines below index up to frames[14].
  ASSERT_EQ(frames.size(), 15u) << "14 banner steps, then the wait for a key";
  for (int step = 1; step <= 14; ++step) {
    SCOPED_TRACE("step " + std::to_string(step));
    std::string expected;
    for (int row = 1; row <= 24; ++row) {
      // Row 14 of the backdrop is blank until the banner gets there. At step 3, rows 1 and 2 must
      // show the logo again, row 3 the banner and row 14 nothing, so a banner that leaves a trail
      // fails.
      const std::string& logo = row == 14 ? kBlankRow : kLogoScreen[row - 1];
      expected += (row == step ? kBanner : logo) + "\n";
    }
    // Row 25 is added outside the loop because it takes no line end and because the prompt in
    // kLogoScreen[24] is not on the screen yet during the 14 steps.
    expected += kBlankRow;
    EXPECT_EQ(frames[step - 1].text, expected);
  }
  const std::int64_t step = frames[1].ms - frames[0].ms;
  // 15 frames have 14 gaps, and each must equal the first exactly. Together with the limits on the
  // total, this allows a step of 50 to 100 ms (14 * 50 = 700, 14 * 100 = 1400).
  for (int i = 1; i < 15; ++i) EXPECT_EQ(frames[i].ms - frames[i - 1].ms, step) << "frame " << i;
  const std::int64_t total = frames[14].ms - frames[0].ms;  // the 14 pauses
  EXPECT_GE(total, 700);
  EXPECT_LE(total, 1400);
}

}  // namespace
}  // namespace songbin::testing
