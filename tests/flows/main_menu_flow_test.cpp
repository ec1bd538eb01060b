// The main screen and the main menu, run through the whole program.
#include <gtest/gtest.h>

#include <filesystem>

#include "flows/screen_checks.h"
#include "support/flow_test.h"
#include "support/record_bytes.h"

namespace songbin::testing {
namespace {

// Each test queues its keys and checkpoints first and then calls RunProgram, which plays them in
// that order. The queue has to lead the program to its end, so a test finishes with QuitByKeys
// unless its own keys already end the run.
class MainMenuFlow : public FlowTest {
 protected:
  // Picks QUIT with its digit and confirms; the exit screen then runs out its 4 seconds.
  void QuitByKeys() { script().Type("8").Enter().Type("y"); }
};

// Row r is kMainScreen[r - 1], and item n of the menu is on row 9 + n. The header's time is
// compared as well, so the clock that the test program reads must say 13:45:30 when the screen is
// drawn.
const ScreenRows kMainScreen = {
    "                          >>  S O N G B I N  <<                                 ",
    "════════════════════════════════════════════════════════════════════════════════",
    "Current file: MUSIC1.DAT     Current mode: MAIN       Current time: 13:45:30    ",
    "════════════════════════════════════════════════════════════════════════════════",
    "                                                                                ",
    "                                                                                ",
    "                     ╓────────────────────────────────────╖                     ",
    "                     ║             Main Menu              ║██                   ",
    "                     ╟────────────────────────────────────╢██                   ",
    "                     ║  1  - ADD to Database              ║██                   ",
    "                     ║  2  - SEARCH/VIEW/EDIT Database    ║██                   ",
    "                     ║  3  - PRINT Database               ║██                   ",
    "                     ║  4  - LOAD Database File           ║██                   ",
    "                     ║  5  - CREATE new data-file         ║██                   ",
    "                     ║  6  - SHELL to DOS                 ║██                   ",
    "                     ║  7  - Instructions                 ║██                   ",
    "                     ║  8  - QUIT                         ║██                   ",
    "                     ╙──────↑ ↓ + [ENTER] to Select───────╜██                   ",
    "                       ██████████████████████████████████████                   ",
    "                                                                                ",
    "                                                                                ",
    "                                                                                ",
    "                                                                                ",
    "────────────────────────────────────────────────────────────────────────────────",
    "                                                                                ",
};

TEST_F(MainMenuFlow, MainScreenShowsHeaderAndMenuInTheirColours) {
  // Proves after the run that the checkpoint was reached; its checks would otherwise be skipped
  // without a failure.
  bool checked = false;
  script().Checkpoint([&](const TextScreen& s) {
    checked = true;
    EXPECT_EQ(s.ShownPage(), 1);
    ExpectRows(s, 1, kMainScreen);
    EXPECT_EQ(s.RowColours(1, 1), Repeated("57", 80));
    EXPECT_EQ(s.RowColours(1, 2), Repeated("b1", 80));
    // The runs follow the header's three labels of 14 cells and their values of 15, 11 and 12
    // cells, 80 in all. A value shorter than its field is padded in the value's colour.
    EXPECT_EQ(s.RowColours(1, 3), Repeated("f1", 14) + Repeated("71", 15) + Repeated("f1", 14) +
                                      Repeated("71", 11) + Repeated("f1", 14) + Repeated("71", 12));
    EXPECT_EQ(Colours(s, 1, 8, 22, 61),
              Repeated("f4", 14) + Repeated("e4", 9) + Repeated("f4", 15) + Repeated("04", 2));
    // The menu opens with item 1 highlighted across the 36 cells inside the frame, while row 11
    // below shows the colours of an item that is not.
    EXPECT_EQ(Colours(s, 1, 10, 22, 59), "f4" + Repeated("e1", 36) + "f4");
    EXPECT_EQ(Colours(s, 1, 11, 23, 58), Repeated("07", 36));
    EXPECT_EQ(s.RowColours(1, 24), Repeated("b1", 80));
    EXPECT_EQ(s.RowColours(1, 25), Repeated("07", 80));
    // Under the menu, page 0 holds the bare main screen.
    for (int row = 5; row <= 23; ++row) EXPECT_EQ(Text(s, 0, row, 1, 80), std::string(80, ' '));
    // Blank rows alone would also match an empty page; the header row shows that the main screen
    // was drawn on page 0.
    EXPECT_EQ(s.RowText(0, 3), kMainScreen[2]);
    EXPECT_FALSE(s.CursorVisible());
  });
  QuitByKeys();
  EXPECT_EQ(RunProgram(), 0);
  EXPECT_TRUE(checked);
}

TEST_F(MainMenuFlow, DigitMovesTheHighlightAndEscLeavesTheMenuOpen) {
  script().Type("3").Esc().Checkpoint([](const TextScreen& s) {
    EXPECT_EQ(s.ShownPage(), 1);
    // Digit 3 moves the highlight to row 12 and gives row 10 its plain colours back, but starts
    // nothing until Enter. Esc changes neither, so the keys of QuitByKeys still reach the same
    // menu.
    EXPECT_EQ(Colours(s, 1, 12, 23, 58), Repeated("e1", 36));
    EXPECT_EQ(Colours(s, 1, 10, 23, 58), Repeated("07", 36));
  });
  QuitByKeys();
  EXPECT_EQ(RunProgram(), 0);
}

TEST_F(MainMenuFlow, ClickOnTitleClearsHighlightAndEnterEndsWithoutQuitQuestion) {
  // Click takes the row, then the column: row 8 is the title, inside the frame but on no item.
  script().Click(8, 30).Checkpoint([](const TextScreen& s) {
    for (int row = 10; row <= 17; ++row)
      EXPECT_EQ(Colours(s, 1, row, 23, 58), Repeated("07", 36)) << "row " << row;
  });
  // With nothing highlighted, Enter leads straight to the exit screen. QuitByKeys is left out
  // because the program ends without it, still returning 0.
  script().Enter().Checkpoint([](const TextScreen& s) {
    EXPECT_EQ(Text(s, s.ShownPage(), 5, 27, 50), "SONGBIN Music Collection");
  });
  EXPECT_EQ(RunProgram(), 0);
  EXPECT_TRUE(script().tones.empty()) << "the quit question beeps; it must not have opened";
}

// A data file named on the command line is current from the start: the header shows its name as
// LOAD shows a chosen file's, and the operations use it; the working directory's MUSIC1.DAT is
// left alone.
TEST_F(MainMenuFlow, ADataFileFromTheCommandLineIsCurrentFromTheStart) {
  std::filesystem::create_directory(dir() / "shelf");
  WriteFile("shelf/rock.dat", RecordBytes("Abbey Road", "The Beatles", "1969", "Rock", "LP", "5"));
  // Filled by the checkpoint during the run and compared after it; if the checkpoint were never
  // reached it would stay empty and the comparison would fail.
  std::string header;
  script().Checkpoint([&](const TextScreen& s) { header = s.RowText(s.ShownPage(), 3); });
  // Printing makes an operation read the current file, so the report shows which file was really
  // opened, which the header alone cannot.
  script().Type("3").Enter().Type("y");
  QuitByKeys();
  EXPECT_EQ(RunProgram((dir() / "shelf" / "rock.dat").string()), 0);
  // The path is given in full, but only the part after the last separator is shown, in the case it
  // was typed. The 36 characters are the label (14), the name padded to its field (15) and the
  // next "Current" (7).
  EXPECT_EQ(header.substr(0, 36), "Current file: rock.dat       Current");
  EXPECT_NE(script().printed.find(" Filename    :  rock.dat\n"), std::string::npos);
  EXPECT_NE(script().printed.find(" Title        : Abbey Road\n"), std::string::npos);
  // The test writes no MUSIC1.DAT of its own, so finding one here would mean that the run had made
  // it.
  EXPECT_FALSE(std::filesystem::exists(dir() / "MUSIC1.DAT"));
}

}  // namespace
}  // namespace songbin::testing
