// The two instruction pages behind the main-menu choice "Instructions".
#include <gtest/gtest.h>

#include <string>

#include "flows/screen_checks.h"
#include "support/flow_test.h"

namespace songbin::testing {
namespace {

// Drives the whole program from the main menu into the instruction pages and back, comparing text
// and colours with the screens written out here. A test queues everything before RunProgram: the
// menu choice, a check of the first page, the answer to its prompt, a check of what follows, and
// the keys that quit. N in either case returns to the menu at once, while the other keys tried
// lead to the second page, which one more key leaves. The checks run while the program plays the
// script, so their order in the queue must match the order of the screens.
const ScreenRows kFirstPage = {
    "■■■■■■■■■■■■■■■■■■■■■■■■■■■■■■ INSTRUCTIONS ■■■■■■■■■■■■■■■■■■■■■■■■■■■■■■■■■■■■",
    "                               SONGBIN  v1.1                                    ",
    "                                                                                ",
    "SONGBIN is a VERY easy to use database designed for keeping track of your       ",
    "music collection. It's easy to use and prompts you as you go.                   ",
    "                                                                                ",
    "                                                                                ",
    "                                                                                ",
    "                                                                                ",
    "                                                                                ",
    "                                                                                ",
    "                                                                                ",
    "                                                                                ",
    "                                                                                ",
    "                                                                                ",
    "                                                                                ",
    "                                                                                ",
    "                                                                                ",
    "                                                                                ",
    "                                                                                ",
    "                                                                                ",
    "                                                                                ",
    "                                                                                ",
    "                                                                                ",
    "More (Y/n)?                                                                     ",
};

// Rows 4 and 5 carry text on the first page and are blank here, so anything left over from that
// page would show up as a difference.
const ScreenRows kSecondPage = {
    "■■■■■■■■■■■■■■■■■■■■■■■■■■■■■■ INSTRUCTIONS ■■■■■■■■■■■■■■■■■■■■■■■■■■■■■■■■■■■■",
    "                               SONGBIN  v1.1                                    ",
    "                                                                                ",
    "                                                                                ",
    "                                                                                ",
    "                                                                                ",
    "                                                                                ",
    "                                                                                ",
    "                                                                                ",
    "                                                                                ",
    "                                                                                ",
    "                                                                                ",
    "    Note that REMOVING a record merely markes that record empty, that           ",
    "    same record number will be re-used when more are added. It will             ",
    "    continue to show as a record number even if empty.                          ",
    "                                                                                ",
    "All Text Fields are limited to 60 characters per field. Data files cannot       ",
    "exceed 32000 records. Numeric fields are limited to 7 characters. Maximum       ",
    "total values = 2,000,000,000.                                                   ",
    "                                                                                ",
    "If entering numeric data in the last field, DO NOT ENTER COMMAS,                ",
    "DITTOS or DOLLAR SIGNS. You MAY enter decimal points if needed.                 ",
    "                                                                                ",
    "                                                                                ",
    "Press Any Key...                                                                ",
};

// The colours of a row: `text` (fg and bg digits) over columns first..last; every other cell a
// blank whose background is black.
void ExpectRowColours(const TextScreen& s, int row, int first, int last, const std::string& text) {
  // Each cell takes two digits, so column c starts at index 2 * (c - 1). For columns 32 to 44 that
  // is 26 digits from index 62.
  const std::string colours = s.RowColours(s.ShownPage(), row);
  EXPECT_EQ(colours.substr(2 * (first - 1), 2 * (last - first + 1)),
            Repeated(text, last - first + 1))
      << "row " << row;
  // Outside the span only the background digit counts, at index 2 * col - 1 (1 for column 1, 159
  // for column 80). The foreground of a blank cannot be seen and may be anything; that the cells
  // are blank is left to ExpectRows.
  for (int col = 1; col <= 80; ++col) {
    if (col >= first && col <= last) continue;
    EXPECT_EQ(colours[2 * col - 1], '0') << row << "," << col;
  }
}

void ExpectHeading(const TextScreen& s) {
  // Row 1 has two colours, so it is compared whole: 30 blocks, the 14 cells of the title with its
  // blank on either side, and 36 blocks make the 80 columns.
  EXPECT_EQ(s.RowColours(s.ShownPage(), 1),
            Repeated("40", 30) + Repeated("f0", 14) + Repeated("40", 36));
  ExpectRowColours(s, 2, 32, 44, "e0");
}

// The helpers only add to the script and run nothing themselves, so a test must call them in the
// order the screens appear.
class InstructionsFlow : public FlowTest {
 protected:
  void PickInstructions() { script().Type("7").Enter(); }
  // The y answers the question that follows choice 8; the script has to end the program, or
  // RunProgram would have no exit code to give.
  void QuitByKeys() { script().Type("8").Enter().Type("y"); }
  // The next screen is the main menu again, with "MAIN   " in the mode field.
  void ExpectMainMenu() {
    script().Checkpoint([](const TextScreen& s) {
      // The menu is on page 1, the page shown, while the mode field is read from page 0. The
      // blanks after MAIN fill its seven cells, so the rest of a longer mode name would fail the
      // check.
      EXPECT_EQ(s.ShownPage(), 1);
      EXPECT_EQ(Text(s, 1, 8, 36, 44), "Main Menu");
      EXPECT_EQ(Text(s, 0, 3, 30, 50), "Current mode: MAIN   ");
    });
  }
};

TEST_F(InstructionsFlow, FirstPageAsWrittenAndNEndsAfterIt) {
  // Each answer gets a run of the program from start to exit, with its script queued afresh.
  for (const char* answer : {"n", "N"}) {
    SCOPED_TRACE(answer);
    PickInstructions();
    script().Checkpoint([](const TextScreen& s) {
      ExpectRows(s, s.ShownPage(), kFirstPage);
      ExpectHeading(s);
      // The sentence in row 4 is 73 characters long, and the span takes in the blank after it as
      // well; row 5 ends exactly at column 61.
      ExpectRowColours(s, 4, 1, 74, "70");
      ExpectRowColours(s, 5, 1, 61, "70");
      ExpectRowColours(s, 25, 1, 11, "e0");
      EXPECT_FALSE(s.CursorVisible());
    });
    script().Type(answer);
    ExpectMainMenu();
    QuitByKeys();
    EXPECT_EQ(RunProgram(), 0);
  }
}

TEST_F(InstructionsFlow, AnyOtherKeyShowsTheSecondPageAndAKeyThereReturns) {
  for (const char* answer : {"y", "Y", "\r", "x"}) {
    // The carriage return is named in the trace because it would be unreadable in a failure
    // message. Comparing with a std::string compares the characters, where two plain literals
    // would compare addresses.
    SCOPED_TRACE(answer == std::string("\r") ? "Enter" : answer);
    PickInstructions();
    script().Key(answer).Checkpoint([](const TextScreen& s) {
      ExpectRows(s, s.ShownPage(), kSecondPage);
      ExpectHeading(s);
      // These rows differ in length, so only columns that all three fill are compared: the text
      // starts at column 5, and the shortest, row 15, runs to column 54.
      for (int row : {13, 14, 15})
        EXPECT_EQ(Colours(s, s.ShownPage(), row, 5, 50), Repeated("70", 46));
      // Row 19 is the shortest of these and ends at column 29, which sets the span for all five.
      // Rows 16 and 20 between them are blank and are left out.
      for (int row : {17, 18, 19, 21, 22})
        EXPECT_EQ(Colours(s, s.ShownPage(), row, 1, 29), Repeated("70", 29));
      ExpectRowColours(s, 25, 1, 16, "e0");
    });
    script().Type("n");  // any key, even N, leaves the second page
    ExpectMainMenu();
    QuitByKeys();
    EXPECT_EQ(RunProgram(), 0);
  }
}

}  // namespace
}  // namespace songbin::testing
