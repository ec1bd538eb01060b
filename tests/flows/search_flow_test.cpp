// The search: the menu and the prompt, the scan with its progress line, the browser with its
// totals, removal, editing, the end of a search and its recovery.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "datafile/data_file.h"
#include "flows/screen_checks.h"
#include "platform/basic.h"
#include "records/records_state.h"
#include "records/search_database.h"
#include "storage/read_ahead_file.h"
#include "support/flow_test.h"
#include "support/record_bytes.h"
#include "text/numbers.h"

namespace songbin::testing {
namespace {

// Runs the search against small data files written by each test and checks the screen, the tones,
// the printed text and the bytes left in MUSIC1.DAT. A test writes the file, queues the menu
// choice, the search text, browser commands and checkpoints on script(), and then calls Run(),
// which plays them in that order. Expectations inside checkpoints are met during Run(); those
// after it look at the final state. Totals in the expectations are running sums over the records
// shown so far. Two tests work in a child process, because they change its user or its file size
// limit for good.
struct Item {
  std::string title, artist, year, style, format, value;
  std::string Bytes() const { return RecordBytes(title, artist, year, style, format, value); }
};

const Item kAbbey{"Abbey Road", "The Beatles", "1969", "Rock", "LP", "25.00"};
const Item kBlue{"Kind of Blue", "Miles Davis", "1959", "Jazz", "CD", "12.50"};
// The lower-case style beside kAbbey's "Rock" lets one Style search prove that case is ignored.
// The title holds the word too, but a Style search must not depend on that.
const Item kLive{"Hard Rock Live", "Various", "1990", "rock", "Tape", "3.50"};

// A row as 80 characters: `text` (plain ASCII) padded with blanks.
std::string Padded(const std::string& text) {
  // The text may be at most 80 bytes, since the subtraction is unsigned. "Title        :  Blue"
  // has 20 and gets 60 blanks.
  return text + std::string(80 - text.size(), ' ');
}

// The screen shows two blanks before the 1 in "Record Number :  1"; one is in this literal and the
// other comes from NumberText.
std::string RecordNumberLine(int number) {
  return "Record Number : " + NumberText(std::int64_t{number});
}

// Holds the steps the tests share. All but WriteItems and Run merely queue work on the script, so
// they must be called before the Run() that is to play them.
class SearchFlow : public FlowTest {
 protected:
  // Records are laid end to end in the order given, so items[0] is record number 1 on the screen
  // and in RecordOf.
  void WriteItems(const std::vector<Item>& items) {
    std::string bytes;
    for (const Item& i : items) bytes += i.Bytes();
    WriteFile("MUSIC1.DAT", bytes);
  }
  // Picks a field in the search menu (1 Title .. 5 Format, 6 quit) and types the search text.
  void Search(int category, const std::string& text) {
    script().Type(std::to_string(category)).Enter();
    // Choice 6 leaves without asking for a text, so text queued for it would be left unread.
    if (category != 6) script().Type(text).Enter();
  }
  // A browser command by key; the pause takes the poll for the release, so that a checkpoint
  // that follows sees the next request for input.
  void Command(const std::string& key) { script().Key(key).Advance(0); }
  // Queues the same as Command, but is used where a dialog, not the browser, is waiting for the
  // key.
  void Answer(const std::string& key) { script().Key(key).Advance(0); }
  void Run() {
    RunOperation([] { SearchDatabase(); });
  }
  // Expects the browser to show record `number` with `item` and the total `money`.
  void ExpectShown(int number, const Item& item, const std::string& money) {
    // Captures by copy because the lambda runs in Run(), long after this method and its arguments
    // are gone.
    script().Checkpoint([=](const TextScreen& s) {
      const std::string line = RecordNumberLine(number);
      EXPECT_EQ(Text(s, 0, 8, 1, static_cast<int>(line.size())), line);
      // The amount is right-aligned in 18 columns, so the expected string must carry its leading
      // blanks: 12 of them before "$25.00".
      EXPECT_EQ(Text(s, 0, 8, 58, 75), money);
      // Field text starts at column 17, so "Abbey Road" is read from 17 to 26. An empty field
      // gives an empty range and passes, and anything after the expected text goes unnoticed.
      EXPECT_EQ(Text(s, 0, 10, 17, 16 + static_cast<int>(item.title.size())), item.title);
      EXPECT_EQ(Text(s, 0, 11, 17, 16 + static_cast<int>(item.artist.size())), item.artist);
      EXPECT_EQ(Text(s, 0, 15, 17, 16 + static_cast<int>(item.value.size())), item.value);
    });
  }
};

// ---- the menu, the prompt and the browser's screen ----

TEST_F(SearchFlow, MenuPromptAndHintsAreDrawnAsTheUserTypes) {
  WriteItems({kAbbey});
  script().Checkpoint([](const TextScreen& s) {
    EXPECT_EQ(Text(s, 1, 25, 1, 30), "Select a search category      ");
    EXPECT_EQ(Colours(s, 1, 25, 1, 80), Repeated("07", 80));
    // Offset 11 in a range that begins at column 23 puts the heading at column 34.
    EXPECT_EQ(Text(s, 1, 8, 23, 58).find("Search Menu"), 11u);
    EXPECT_EQ(Text(s, 1, 10, 23, 38), "  1  - Title    ");
    EXPECT_EQ(Text(s, 1, 14, 23, 38), "  5  - Format   ");
    EXPECT_EQ(Text(s, 1, 15, 23, 44), "  6  - QUIT to Main   ");
  });
  script().Type("2").Enter();
  script().Checkpoint([](const TextScreen& s) {
    EXPECT_EQ(s.ShownPage(), 0);
    EXPECT_EQ(Text(s, 0, 18, 1, 34), "Enter string to be searched for:  ");
    EXPECT_EQ(Colours(s, 0, 18, 1, 34), Repeated("e1", 34));
    // The input field starts right after the 34 columns of the prompt and runs to column 79, which
    // makes 45 cells.
    EXPECT_EQ(Colours(s, 0, 18, 35, 79), Repeated("70", 45));
    EXPECT_EQ(Text(s, 0, 19, 1, 33), "[ENTER] alone to view ALL records");
    EXPECT_EQ(Colours(s, 0, 19, 1, 33), Repeated("e1", 33));
    EXPECT_EQ(Text(s, 0, 25, 1, 80), std::string(80, ' '));
    EXPECT_EQ(s.CursorRowOf(0), 18);
    EXPECT_EQ(s.CursorColOf(0), 35);
  });
  script().Type("beat");
  script().Checkpoint([](const TextScreen& s) {
    EXPECT_EQ(Text(s, 0, 18, 35, 38), "beat");
    EXPECT_EQ(Colours(s, 0, 18, 35, 38), Repeated("e0", 4));
  });
  script().Enter();
  script().Checkpoint([](const TextScreen& s) {
    // An empty string here stands for a row of 80 blanks. Rows 1 to 4 are placeholders that keep
    // the index equal to the row number less one.
    const ScreenRows rows = {
        "",
        "",
        "",
        "",
        "",
        "",
        "",
        "Record Number :  1           Total Value viewed records:             $25.00     ",
        Repeated("═", 80),
        "Title        :  Abbey Road                                                      ",
        "Artist       :  The Beatles                                                     ",
        "Release Year :  1969                                                            ",
        "Style        :  Rock                                                            ",
        "Format       :  LP                                                              ",
        "Value        :  25.00                                                           ",
        Repeated("═", 80),
        "◄ [N]ext ►▄   ◄ [R]emove ►▄   ◄ [E]dit ►▄   ◄ [Q]uit ►▄                         ",
        " ▀▀▀▀▀▀▀▀▀▀    ▀▀▀▀▀▀▀▀▀▀▀▀    ▀▀▀▀▀▀▀▀▀▀    ▀▀▀▀▀▀▀▀▀▀                         ",
        "",
        "",
        "",
        "",
        "",
        "",
        "                         [F10] to print current record                          ",
    };
    // Starts at row 5, so the rows above it are not compared.
    for (int row = 5; row <= kScreenRows; ++row) {
      const std::string expected = rows[row - 1].empty() ? std::string(80, ' ') : rows[row - 1];
      EXPECT_EQ(s.RowText(0, row), expected) << "row " << row;
    }
    EXPECT_EQ(Colours(s, 0, 8, 1, 19), Repeated("70", 19));
    EXPECT_EQ(Colours(s, 0, 8, 30, 57), Repeated("e0", 28));
    EXPECT_EQ(Colours(s, 0, 8, 58, 75), Repeated("b0", 18));
    EXPECT_EQ(Colours(s, 0, 9, 1, 80), Repeated("d0", 80));
    EXPECT_EQ(Colours(s, 0, 10, 1, 5), Repeated("30", 5));
    EXPECT_EQ(Colours(s, 0, 10, 13, 16), Repeated("30", 4));
    EXPECT_EQ(Colours(s, 0, 10, 17, 26), Repeated("f0", 10));
    // Columns 3 to 8 are the label "[N]ext" without the arrows around it.
    EXPECT_EQ(Colours(s, 0, 17, 3, 8), Repeated("71", 6));
    EXPECT_EQ(Colours(s, 0, 25, 26, 54), Repeated("07", 29));
  });
  Command("q");
  Run();
  EXPECT_EQ(script().tones.size(), 0u) << "Q leaves without the end-of-search tone";
}

TEST_F(SearchFlow, QuitToMainDrawsNothingMoreAndReadsNothing) {
  WriteItems({kAbbey});
  // The empty text is not typed, because Search skips it for choice 6.
  Search(6, "");
  Run();
  EXPECT_EQ(Text(screen(), 0, 18, 1, 34), std::string(34, ' '));
  EXPECT_FALSE(DataFileOpen());
}

// ---- the scan and its end ----

TEST_F(SearchFlow, EachFieldFindsItsMatchesInRecordOrderWithTheRunningTotal) {
  WriteItems({kAbbey, kBlue, kLive});
  Search(4, "ROCK");  // Style: "Rock" and "rock"
  // Record 2 is Jazz and is passed over, so the total goes from 25.00 to 25.00 + 3.50 = 28.50
  // without its 12.50.
  ExpectShown(1, kAbbey, "            $25.00");
  Command("n");
  ExpectShown(3, kLive, "            $28.50");
  Command("N");
  script().Checkpoint([](const TextScreen& s) {
    // The last record is itself a match, so the search ends with this line on row 18 and leaves
    // row 20 blank. A last record that does not match gives the other ending.
    EXPECT_EQ(Text(s, 0, 18, 1, 21), "** No More Matches **");
    EXPECT_EQ(Colours(s, 0, 18, 1, 21), Repeated("s0", 21));
    EXPECT_EQ(Text(s, 0, 20, 1, 30), std::string(30, ' '));
    EXPECT_EQ(Text(s, 0, 25, 1, 39), "Press Any Key to return to main menu...");
    EXPECT_EQ(Colours(s, 0, 25, 1, 80), Repeated("g7", 80));
    EXPECT_EQ(s.WindowTop(), 1);
  });
  script().Key("x");
  Run();
  // The size is asserted before tones[0] is read. The single tone belongs to the end of the
  // search; moving on with N makes none.
  ASSERT_EQ(script().tones.size(), 1u);
  EXPECT_EQ(script().tones[0].hz, 1500);
  EXPECT_EQ(script().tones[0].ticks, 1);
  EXPECT_FALSE(DataFileOpen());
}

TEST_F(SearchFlow, ALastRecordThatDoesNotMatchEndsWithTheNoMoreMatchesLine) {
  WriteItems({kAbbey, kBlue});
  // Record 2 is by Miles Davis, so the scan runs on past the last match to the end of the file.
  Search(2, "beatles");
  ExpectShown(1, kAbbey, "            $25.00");
  Command("n");
  script().Checkpoint([](const TextScreen& s) {
    // The line is three blanks, the search text and a fixed tail of 41 characters. With the 7
    // letters of "beatles" the tail fills columns 11 to 51, which the colour checks below follow.
    EXPECT_EQ(s.RowText(0, 20), Padded("   beatles = no more matches in MUSIC1.DAT database"));
    EXPECT_EQ(Colours(s, 0, 20, 1, 3), Repeated("c0", 3));
    EXPECT_EQ(Colours(s, 0, 20, 4, 10), Repeated("a0", 7));
    EXPECT_EQ(Colours(s, 0, 20, 11, 51), Repeated("c0", 41));
    EXPECT_EQ(Text(s, 0, 18, 1, 21), std::string(21, ' '));
    EXPECT_EQ(Text(s, 0, 19, 1, 30), std::string(30, ' '));
  });
  script().Key("x");
  Run();
}

// The search text is typed with the program's one line input, as ADD's prompts are.
TEST_F(SearchFlow, TheSearchTextEditsWithTheLineInputKeys) {
  WriteItems({kAbbey, kBlue});
  const std::string left = keys::Extended(keys::kScanLeft);
  // Esc has to throw away "junk" while the prompt stays open, as the typing after it goes into the
  // same field.
  script().Type("2").Enter().Type("junk").Key(keys::kEsc).Type("beetles");
  for (int i = 0; i < 4; ++i) script().Key(left);
  // Four steps left from the end of "beetles" put the cursor after "bee". Backspace takes the
  // second e and the a goes in its place, which gives "beatles".
  script().Key(keys::kBackspace).Type("a").Enter();
  ExpectShown(1, kAbbey, "            $25.00");
  Command("n");
  script().Checkpoint([](const TextScreen& s) {
    EXPECT_EQ(s.RowText(0, 20), Padded("   beatles = no more matches in MUSIC1.DAT database"));
  });
  script().Key("x");
  Run();
}

TEST_F(SearchFlow, AnEmptyFileEndsAtOnceWithTheSearchTextAsTyped) {
  WriteFile("MUSIC1.DAT", "");
  Search(1, " Any  ");
  script().Checkpoint([](const TextScreen& s) {
    // Three blanks come before the text and one after it. With the blanks typed around Any that
    // makes four in front and three before the equals sign, so the text is not trimmed.
    EXPECT_EQ(Text(s, 0, 20, 1, 50), "    Any   = no more matches in MUSIC1.DAT database");
  });
  script().Key("x");
  Run();
}

// A search that ended on a match leaves nothing behind for the next: an empty file then ends
// with the line of no matches, not the blinking end of matches.
TEST_F(SearchFlow, AnEmptyFileAfterASearchThatEndedOnAMatchShowsTheNoMoreMatchesLine) {
  WriteItems({kAbbey});
  Search(1, "Abbey");
  ExpectShown(1, kAbbey, "            $25.00");
  // Leaves while a match in the last record is showing, the state that would mislead the next
  // search if it were kept.
  Command("q");
  Run();
  WriteFile("MUSIC1.DAT", "");
  Search(1, "Abbey");
  script().Checkpoint([](const TextScreen& s) {
    // Row 18 must stay blank: with no records read, nothing in this search can have ended on a
    // match.
    EXPECT_EQ(Text(s, 0, 18, 1, 21), std::string(21, ' '));
    EXPECT_EQ(Text(s, 0, 20, 1, 50), "   Abbey = no more matches in MUSIC1.DAT database ");
  });
  script().Key("x");
  Run();
}

TEST_F(SearchFlow, EmptyRecordsAndBlankFieldsNeverMatchEvenAnEmptySearchText) {
  WriteFile("MUSIC1.DAT", kAbbey.Bytes() + EmptyRecordBytes() + RecordBytes("No year") +
                              RecordBytes("  Padded", "", "  1977"));
  // Searches by release year. Record 2 is empty and record 3 has no year, so the two matches are
  // records 1 and 4.
  Search(3, "");
  ExpectShown(1, kAbbey, "            $25.00");
  Command("n");
  script().Checkpoint([](const TextScreen& s) {
    EXPECT_EQ(Text(s, 0, 8, 1, 19), "Record Number :  4 ");
    EXPECT_EQ(Text(s, 0, 10, 17, 22), "Padded") << "leading blanks are not shown";
    // The stored year is "  1977"; like the title, it is shown without its leading blanks.
    EXPECT_EQ(Text(s, 0, 12, 17, 20), "1977");
  });
  Command("n");
  script().Checkpoint(
      [](const TextScreen& s) { EXPECT_EQ(Text(s, 0, 18, 1, 21), "** No More Matches **"); });
  script().Key("x");
  Run();
}

TEST_F(SearchFlow, NothingChosenInTheMenuScansTheWholeFileWithoutAMatch) {
  WriteItems({kAbbey, kBlue});
  // A press inside the menu's columns but on no item takes the highlight away; Enter then
  // chooses nothing.
  script().Click(8, 30).Enter();
  // The prompt still comes up with no field chosen. "Abbey" is in the title of record 1, so
  // finding nothing shows that no field is compared.
  script().Type("Abbey").Enter();
  script().Checkpoint([](const TextScreen& s) {
    EXPECT_EQ(Text(s, 0, 20, 1, 50), "   Abbey = no more matches in MUSIC1.DAT database ");
  });
  script().Key("x");
  Run();
  // The scan went through to the last record and did not stop early.
  EXPECT_EQ(CurrentRecordNumber, 2);
}

TEST_F(SearchFlow, TheFirstProgressLineShowsTheRecordThePreviousSearchReachedLast) {
  WriteItems({kAbbey, kBlue, kLive});
  Search(1, "zzz");
  script().Key("x");
  Run();
  // The number outlives the search that set it, and the next scan's first progress line starts
  // from it.
  EXPECT_EQ(CurrentRecordNumber, 3);
  // F10 with a failing printer during the next scan shows its message over the first progress
  // line, before the first record is read.
  script().faults.Fail(IoCall::kDeliver, codes::kOutOfPaper);
  Search(1, "Kind");
  // Queued straight after the search text, so the key is already waiting when the scan first looks
  // for one.
  script().Key(keys::Extended(keys::kScanF10));
  script().Checkpoint([](const TextScreen& s) {
    EXPECT_EQ(Text(s, 1, 11, 28, 52), "Error! Printer not ready ");
    // The 3 is left from the search for "zzz"; this scan has not read a record yet.
    EXPECT_EQ(Text(s, 1, 19, 1, 21), "Searching . . . 3    ");
    EXPECT_EQ(Colours(s, 1, 19, 1, 21), Repeated("e0", 21));
  });
  Answer(keys::kEnter);
  ExpectShown(2, kBlue, "            $12.50");
  Command("q");
  Run();
}

// A file of many read-ahead blocks: the scan looks at the records of a block where they lie, so
// matches and empty records on either side of a block's edge, the totals, the last record and F10
// at the end must come out as if every record had been read on its own.
constexpr int kRecordsPerBlock = static_cast<int>(kReadAheadBytes / kRecordLength);
// Three full blocks and 60 records of a fourth, so the last block is a short one and the file
// takes four block reads.
constexpr int kManyRecords = 3 * kRecordsPerBlock + 60;

// Builds the file in record order from 1-based numbers. A number in both sets is written as a
// match. The filler titles, such as "Item 7", contain neither "kind" nor "zzz", the texts the
// tests look for.
std::string ManyRecords(const std::set<int>& matches, const std::set<int>& empty) {
  std::string bytes;
  for (int k = 1; k <= kManyRecords; ++k)
    bytes += matches.count(k) ? kBlue.Bytes()
             : empty.count(k) ? EmptyRecordBytes()
                              : RecordBytes("Item " + std::to_string(k), "Artist");
  return bytes;
}

TEST_F(SearchFlow, MatchesOnEitherSideOfABlocksEdgeAreShownInTurnToTheLastRecord) {
  const int edge = kRecordsPerBlock;  // the last record of the first block
  // These are the first record of the file, the last of block one, the first of block two, the
  // third of block three and the last of the file. The empty records below lie next to them, with
  // one pair, 2 * edge and 2 * edge + 1, on either side of the second edge.
  const std::vector<int> matches = {1, edge, edge + 1, 2 * edge + 3, kManyRecords};
  WriteFile("MUSIC1.DAT", ManyRecords({matches.begin(), matches.end()},
                                      {2, edge - 1, edge + 2, 2 * edge, 2 * edge + 1}));
  Search(1, "kind");
  // Each match adds 12.50, so any record shown twice or passed over puts the later totals out.
  const char* totals[] = {"            $12.50", "            $25.00", "            $37.50",
                          "            $50.00", "            $62.50"};
  for (std::size_t i = 0; i < matches.size(); ++i) {
    ExpectShown(matches[i], kBlue, totals[i]);
    // After the fifth match this same command ends the search, because that match is the last
    // record.
    Command("n");
  }
  script().Checkpoint(
      [](const TextScreen& s) { EXPECT_EQ(Text(s, 0, 18, 1, 21), "** No More Matches **"); });
  script().Key("x");
  Run();
  EXPECT_EQ(CurrentRecordNumber, kManyRecords);
}

TEST_F(SearchFlow, AScanWithoutMatchesReadsBlocksAndEndsAtTheLastRecordWhichF10Prints) {
  WriteFile("MUSIC1.DAT", ManyRecords({}, {5, kRecordsPerBlock, kManyRecords - 1}));
  Search(1, "zzz");
  script().Checkpoint([](const TextScreen& s) {
    EXPECT_NE(Text(s, 0, 20, 1, 80).find("zzz = no more matches in MUSIC1.DAT database"),
              std::string::npos);
  });
  // The scan is over when this key is read, so it prints the record read last. The x after it then
  // closes the search.
  script().Key(keys::Extended(keys::kScanF10));
  script().Key("x");
  // The count is taken before Run() so that the difference holds this search's reads alone.
  const int readsBefore = script().faults.Calls(IoCall::kRead);
  Run();
  EXPECT_EQ(CurrentRecordNumber, kManyRecords);
  // Three full blocks and the short one with 60 records make four, which leaves no room for an
  // extra read to find the end of the file.
  EXPECT_EQ(script().faults.Calls(IoCall::kRead) - readsBefore, 4) << "one read a block";
  // The blank after the number keeps a longer number that begins with the same digits from
  // matching.
  EXPECT_NE(script().printed.find(" Title        : Item " + std::to_string(kManyRecords) + " "),
            std::string::npos)
      << script().printed;
}

// ---- the browser's commands ----

TEST_F(SearchFlow, ButtonsAnswerTheMouseInTheirZonesOnlyAndActWhileHeld) {
  WriteItems({kAbbey, kBlue});
  // An empty text matches any record whose title is not blank, so both records come up in turn.
  Search(1, "");
  // The first column of [N]ext and the gap between buttons do nothing; the right button neither.
  script().Click(17, 1).Click(17, 12).MouseMove(17, 5).Advance(0);
  script().Checkpoint(
      [](const TextScreen& s) { EXPECT_EQ(Text(s, 0, 8, 1, 19), "Record Number :  1 "); });
  // The button is held for 100 ms so that the next checkpoint sees it before the release.
  script().MousePress(17, 2).Advance(100);
  script().Checkpoint([](const TextScreen& s) {
    // The pressed button moves one column right over its shadow, which is why the label colours
    // are read from columns 4 to 9 and not 3 to 8.
    EXPECT_EQ(Text(s, 0, 17, 1, 11), "█◄ [N]ext ►") << "drawn pressed while held";
    EXPECT_EQ(Colours(s, 0, 17, 4, 9), Repeated("f1", 6));
    EXPECT_EQ(Text(s, 0, 8, 1, 19), "Record Number :  1 ");
  });
  // Record 1 was still showing while the button was held; record 2 follows the release.
  script().MouseRelease(17, 2).Advance(0);
  script().Checkpoint(
      [](const TextScreen& s) { EXPECT_EQ(Text(s, 0, 8, 1, 19), "Record Number :  2 "); });
  script().Click(17, 54).Advance(0);  // the last column of [Q]uit
  Run();
  EXPECT_EQ(script().tones.size(), 0u);
}

TEST_F(SearchFlow, OtherKeysAreIgnoredAndLowerCaseCommandsAccepted) {
  WriteItems({kAbbey, kBlue});
  Search(1, "");
  // None of the three is a command. Enter matters most, since it answers the dialogs and must not
  // act as one here.
  script().Key("x").Key(keys::Extended(keys::kScanDown)).Key(keys::kEnter).Advance(0);
  script().Checkpoint(
      [](const TextScreen& s) { EXPECT_EQ(Text(s, 0, 8, 1, 19), "Record Number :  1 "); });
  Command("n");
  script().Checkpoint(
      [](const TextScreen& s) { EXPECT_EQ(Text(s, 0, 8, 1, 19), "Record Number :  2 "); });
  Command("q");
  Run();
}

TEST_F(SearchFlow, RemovingWritesAnEmptyRecordThatLaterSearchesSkip) {
  WriteItems({kAbbey, kBlue, kLive});
  Search(1, "");
  Command("n");
  // Two records have been seen by now, for a total of 25.00 + 12.50 = 37.50.
  Command("r");
  script().Checkpoint([](const TextScreen& s) {
    EXPECT_EQ(s.ShownPage(), 1);
    EXPECT_EQ(Text(s, 1, 11, 34, 46), "Remove Entry?");
    EXPECT_EQ(Colours(s, 1, 11, 34, 46), Repeated("f3", 13));
  });
  Answer("y");
  script().Checkpoint([](const TextScreen& s) {
    // The search goes on at the next record; the totals keep the removed record's value.
    EXPECT_EQ(Text(s, 0, 8, 1, 19), "Record Number :  3 ");
    // 37.50 and the 3.50 of record 3 make 41.00.
    EXPECT_EQ(Text(s, 0, 8, 58, 75), "            $41.00");
  });
  Command("q");
  Run();
  const std::string file = ReadFile("MUSIC1.DAT");
  // Removal writes over the record in place, so the file keeps its length and record 3 keeps its
  // number.
  EXPECT_EQ(RecordOf(file, 2), EmptyRecordBytes());
  EXPECT_EQ(RecordOf(file, 1), kAbbey.Bytes());
  EXPECT_EQ(RecordOf(file, 3), kLive.Bytes());

  // A new search starts its total at zero and passes over the emptied record: 25.00 + 3.50 =
  // 28.50.
  Search(1, "");
  ExpectShown(1, kAbbey, "            $25.00");
  Command("n");
  ExpectShown(3, kLive, "            $28.50");
  Command("q");
  Run();
}

TEST_F(SearchFlow, DecliningARemovalGoesOnAtOnceAndOnTheLastRecordEndsTheSearch) {
  WriteItems({kAbbey, kBlue});
  Search(1, "");
  Command("r");
  Answer("n");
  // Answering No moves on to the next record as N does, with the total carried along.
  ExpectShown(2, kBlue, "            $37.50");
  // There is no record after this one, so going on from the question leads straight to the end of
  // the search.
  Command("r");
  Answer("n");
  script().Checkpoint([](const TextScreen& s) {
    EXPECT_EQ(Text(s, 0, 18, 1, 21), "** No More Matches **");
    EXPECT_EQ(Text(s, 0, 25, 1, 39), "Press Any Key to return to main menu...");
  });
  script().Key("x");
  Run();
  EXPECT_EQ(ReadFile("MUSIC1.DAT"), kAbbey.Bytes() + kBlue.Bytes());
}

TEST_F(SearchFlow, RemovingTheLastMatchThenF10PrintsTheEmptiedRecord) {
  WriteItems({kAbbey});
  Search(1, "");
  // The file has one record, so its removal also ends the search, and on a match.
  Command("r");
  Answer("y");
  script().Checkpoint([](const TextScreen& s) {
    EXPECT_EQ(Text(s, 0, 18, 1, 21), "** No More Matches **");
    EXPECT_EQ(Text(s, 0, 10, 1, 80), std::string(80, ' ')) << "the Title row is blanked";
    EXPECT_EQ(Colours(s, 0, 10, 1, 80), Repeated("e8", 80));
  });
  // The key is pressed after the removal, so what prints is the record as it now is and not Abbey
  // Road.
  script().Key(keys::Extended(keys::kScanF10));
  script().Key("x");
  Run();
  // The printer gets the glyphs the screen shows: the mark is a small square.
  const std::string title = Cp437ToUtf8("\xFE") + " Empty" + std::string(53, ' ');
  EXPECT_EQ(script().printed,
            "\n\n Title        : " + title + "\n Artist       : " + std::string(60, ' ') +
                "\n Release Year : " + std::string(60, ' ') + "\n Style        : " +
                std::string(60, ' ') + "\n Format       : " + std::string(60, ' ') +
                "\n Value        : " + std::string(60, ' ') + "\n");
}

TEST_F(SearchFlow, F10InTheBrowserPrintsTheShownRecordWithFullFieldsAndTheBrowserWaitsOn) {
  WriteItems({kAbbey, kBlue});
  Search(1, "kind");
  ExpectShown(2, kBlue, "            $12.50");
  script().Key(keys::Extended(keys::kScanF10));
  // The same record with the same total shows that printing neither moves the search on nor counts
  // the value again.
  ExpectShown(2, kBlue, "            $12.50");
  Command("q");
  Run();
  EXPECT_EQ(script().printed, "\n\n Title        : " + FieldBytes(kBlue.title) +
                                  "\n Artist       : " + FieldBytes(kBlue.artist) +
                                  "\n Release Year : " + FieldBytes(kBlue.year) +
                                  "\n Style        : " + FieldBytes(kBlue.style) +
                                  "\n Format       : " + FieldBytes(kBlue.format) +
                                  "\n Value        : " + FieldBytes(kBlue.value) + "\n");
}

// The printer's message covers the browser; closing it puts back all it covered, the hint bar
// with "[F10] to print current record" included.
TEST_F(SearchFlow, AfterThePrinterMessageTheF10HintIsBackOnRow25) {
  WriteItems({kAbbey});
  // Makes the printer fail, so that F10 brings up the message over the browser.
  script().faults.Fail(IoCall::kDeliver, codes::kOutOfPaper);
  Search(1, "");
  script().Key(keys::Extended(keys::kScanF10)).Advance(0);
  script().Checkpoint([](const TextScreen& s) {
    EXPECT_EQ(Text(s, s.ShownPage(), 11, 28, 52), "Error! Printer not ready ");
  });
  Answer(keys::kEnter);
  script().Checkpoint([](const TextScreen& s) {
    EXPECT_EQ(s.ShownPage(), 0);
    // The hint starts at column 26, after 25 blanks. The row is compared whole, so any remains of
    // the message would show.
    EXPECT_EQ(s.RowText(0, 25), Padded("                         [F10] to print current record"));
    EXPECT_EQ(s.RowColours(0, 25), Repeated("07", 80));
  });
  Command("q");
  Run();
}

TEST_F(SearchFlow, F10WithAFailingPrinterWhileRemoveEntryWaitsGivesTheQuestionBackAsItWas) {
  WriteItems({kAbbey});
  script().faults.Fail(IoCall::kDeliver, codes::kOutOfPaper);
  Search(1, "");
  Command("r");
  // Both checkpoints hold this pointer, so the first can store a copy of the whole screen that the
  // second compares with later.
  auto question = std::make_shared<TextScreen>();
  script().Checkpoint([question](const TextScreen& s) { *question = s; });
  script().Key(keys::Extended(keys::kScanF10));
  script().Checkpoint([](const TextScreen& s) {
    // The message may be drawn on a page other than the question's, so the page shown is asked for
    // and not assumed.
    const int page = s.ShownPage();
    EXPECT_EQ(Text(s, page, 11, 28, 52), "Error! Printer not ready ");
    EXPECT_EQ(Colours(s, page, 11, 28, 52), Repeated("e4", 25));
    // The record under the question is still visible around the message.
    EXPECT_EQ(Text(s, page, 10, 1, 19), "Title        :  Abb");
  });
  Answer(keys::kEnter);
  script().Checkpoint([question](const TextScreen& s) {
    // Asserted first, because comparing the contents of two different pages would prove nothing.
    ASSERT_EQ(s.ShownPage(), question->ShownPage());
    EXPECT_EQ(s.PageText(s.ShownPage()), question->PageText(question->ShownPage()));
    for (int row = 1; row <= kScreenRows; ++row)
      EXPECT_EQ(s.RowColours(s.ShownPage(), row), question->RowColours(question->ShownPage(), row))
          << "row " << row;
  });
  // The question must still be open after the message closes. No on the one record of the file
  // then ends the search.
  Answer("n");
  script().Checkpoint(
      [](const TextScreen& s) { EXPECT_EQ(Text(s, 0, 18, 1, 21), "** No More Matches **"); });
  script().Key("x");
  Run();
  EXPECT_EQ(ReadFile("MUSIC1.DAT"), kAbbey.Bytes());
}

// ---- the totals' limit ----

TEST_F(SearchFlow, TheLimitEndsTheSearchAfterNextWithNeitherEndMessage) {
  // Values are short in the program; a file written elsewhere can hold big ones.
  WriteFile("MUSIC1.DAT", RecordBytes("Big", "", "", "", "", "1999999999.6") +
                              RecordBytes("More", "", "", "", "", "5") + kAbbey.Bytes());
  Search(1, "");
  script().Checkpoint([](const TextScreen& s) {
    // The first value is within the limit and fills the 18 columns but for one blank. The check
    // comes with the next command.
    EXPECT_EQ(Text(s, 0, 8, 58, 75), " $1,999,999,999.60") << "the total shows first";
  });
  Command("n");
  script().Checkpoint([](const TextScreen& s) {
    EXPECT_EQ(Text(s, 1, 11, 29, 50), "Numeric Limit Exceeded");
    EXPECT_EQ(Colours(s, 1, 11, 29, 50), Repeated("e4", 22));
    EXPECT_EQ(Text(s, 1, 15, 61, 62), "  ") << "no shadow";
  });
  Answer(keys::kEnter);
  script().Checkpoint([](const TextScreen& s) {
    // Rows 18 and 20 hold the two end messages; neither may appear, though the search still waits
    // for a key.
    EXPECT_EQ(Text(s, 0, 18, 1, 21), std::string(21, ' '));
    EXPECT_EQ(Text(s, 0, 20, 1, 21), std::string(21, ' '));
    EXPECT_EQ(Text(s, 0, 25, 1, 39), "Press Any Key to return to main menu...");
  });
  script().Key("x");
  Run();
  // The search stopped before it moved to record 2, even though that record exists and would
  // match.
  EXPECT_EQ(CurrentRecordNumber, 1);
}

// ---- editing ----

TEST_F(SearchFlow, ASavedEditIsWrittenAndTheSearchStartsAgainWithTotalsFromZero) {
  WriteItems({kAbbey, kBlue});
  Search(1, "");
  // Edits the second record, so that a search starting again at record 1 can be told from one that
  // stays where it is.
  Command("n");
  Command("e");
  script().Checkpoint([](const TextScreen& s) {
    EXPECT_EQ(Text(s, 0, 17, 1, 68),
              "Enter new data, Press [ENTER] to move to next field / [ESC] to Abort");
    EXPECT_EQ(Colours(s, 0, 17, 1, 68), Repeated("c0", 68));
    EXPECT_EQ(Text(s, 0, 18, 1, 80), std::string(80, ' '));
    EXPECT_TRUE(s.CursorVisible());
    EXPECT_EQ(s.GetCursorShape(), CursorShape::kBlock);
    EXPECT_EQ(s.CursorRowOf(0), 10);
    EXPECT_EQ(s.CursorColOf(0), 17);
  });
  script().Type("Blue").Enter();  // Title: shorter than before, the rest of the row blanked
  script().Enter();               // Artist stays
  // Types the year, then leaves Style and Format as they are with Enter alone.
  script().Type("1960").Enter().Enter().Enter();
  script().Type("99.99").Enter();
  script().Checkpoint([](const TextScreen& s) {
    EXPECT_EQ(Text(s, 1, 11, 30, 48), "Save Edited Record?");
    // The question is on page 1, while the edited fields are checked on page 0 beneath it.
    EXPECT_EQ(Text(s, 0, 10, 1, 20), "Title        :  Blue");
    EXPECT_EQ(Text(s, 0, 10, 21, 79), std::string(59, ' ')) << "the old text is blanked";
  });
  Answer("y");
  // Saving starts the same search over: record 1 comes first again and the total is back to 25.00.
  ExpectShown(1, kAbbey, "            $25.00");
  Command("n");
  script().Checkpoint([](const TextScreen& s) {
    EXPECT_EQ(Text(s, 0, 8, 1, 19), "Record Number :  2 ");
    // The new value counts, not the 12.50 it replaced: 25.00 + 99.99 = 124.99.
    EXPECT_EQ(Text(s, 0, 8, 58, 75), "           $124.99");
    EXPECT_EQ(s.RowText(0, 10), Padded("Title        :  Blue"));
    EXPECT_EQ(s.RowText(0, 11), Padded("Artist       :  Miles Davis"));
  });
  Command("q");
  Run();
  EXPECT_EQ(RecordOf(ReadFile("MUSIC1.DAT"), 2),
            RecordBytes("Blue", "Miles Davis", "1960", "Jazz", "CD", "99.99"));
  // Enter alone was pressed for Artist, Style and Format, which gives three tones; the fourth is
  // the save question's.
  EXPECT_EQ(script().tones.size(), 4u) << "one 1400 Hz tone per Enter alone, and the dialog's";
  for (const auto& tone : {script().tones[0], script().tones[1], script().tones[2]}) {
    EXPECT_EQ(tone.hz, 1400);
    EXPECT_EQ(tone.ticks, 0.25);
  }
  // The typed texts are shared state that a later edit could pick up, so they must be empty when
  // the search is over.
  for (const std::string& text : EditedFields) EXPECT_EQ(text, "");
}

TEST_F(SearchFlow, EnterAloneEverywhereAndYesWritesTheRecordBackWithoutLeadingBlanks) {
  WriteFile("MUSIC1.DAT", RecordBytes("   Spaced", "  Out"));
  Search(1, "");
  Command("e");
  // One Enter for each of the six fields, which keeps what the record holds.
  for (int i = 0; i < 6; ++i) script().Enter();
  Answer("y");
  // The fields given as "" are not really compared. The total is 0.00 because a blank value adds
  // nothing.
  ExpectShown(1, {"Spaced", "Out", "", "", "", ""}, "             $0.00");
  Command("q");
  Run();
  EXPECT_EQ(ReadFile("MUSIC1.DAT"), RecordBytes("Spaced", "Out"));
}

TEST_F(SearchFlow, EscInTheThirdFieldDiscardsTheEditAndALaterEditIsNotAffected) {
  WriteItems({kAbbey, kBlue});
  Search(1, "");
  Command("e");
  // Two fields are already entered when Esc comes, so there is finished text to throw away as well
  // as the half-typed year.
  script().Type("New title").Enter().Type("New artist").Enter().Type("19").Esc();
  script().Checkpoint([](const TextScreen& s) {
    EXPECT_EQ(Text(s, 0, 8, 1, 19), "Record Number :  2 ") << "Esc goes on at once";
    EXPECT_FALSE(s.CursorVisible());
  });
  // This edit changes nothing in record 2. If "New title" had been kept from the abandoned edit,
  // it would be saved here.
  Command("e");
  for (int i = 0; i < 6; ++i) script().Enter();
  Answer("y");
  // Checks nothing. It marks the next request for input, so that the q queued after it goes to the
  // browser the restarted search opens.
  script().Checkpoint([](const TextScreen&) {});
  Command("q");
  Run();
  EXPECT_EQ(ReadFile("MUSIC1.DAT"), kAbbey.Bytes() + kBlue.Bytes());
}

TEST_F(SearchFlow, NoToTheSaveQuestionWritesNothingAndGoesOn) {
  WriteItems({kAbbey, kBlue});
  Search(1, "");
  Command("e");
  script().Type("Changed").Enter();
  for (int i = 0; i < 5; ++i) script().Enter();
  Answer("n");
  // The search goes on to record 2 with 25.00 + 12.50. Had it started again, record 1 would be
  // showing.
  ExpectShown(2, kBlue, "            $37.50");
  Command("q");
  Run();
  EXPECT_EQ(ReadFile("MUSIC1.DAT"), kAbbey.Bytes() + kBlue.Bytes());
  for (const std::string& text : EditedFields) EXPECT_EQ(text, "");
}

TEST_F(SearchFlow, FieldLimitsWipeTheFieldWithTheBellAndBackspaceStopsAtItsStart) {
  WriteItems({kAbbey});
  Search(1, "");
  Command("e");
  // With nothing typed, Backspace must not move the cursor left of column 17 into the label.
  script().Key(keys::kBackspace);
  script().Checkpoint([](const TextScreen& s) { EXPECT_EQ(s.CursorColOf(0), 17); });
  script().Type(std::string(60, 'a'));
  script().Checkpoint([this](const TextScreen& s) {
    EXPECT_EQ(script().bells, 0) << "60 characters are accepted";
    // Sixty letters from column 17 leave the cursor at 77, just past the last cell of the field.
    EXPECT_EQ(s.CursorColOf(0), 77);
  });
  // The 61st character is not merely refused: the whole field is wiped and the cursor goes back to
  // its start.
  script().Type("b");
  script().Checkpoint([this](const TextScreen& s) {
    EXPECT_EQ(script().bells, 1);
    EXPECT_EQ(Text(s, 0, 10, 17, 78), std::string(62, ' ')) << "the field is wiped";
    EXPECT_EQ(s.CursorColOf(0), 17);
  });
  script().Type("Short").Key(keys::kBackspace).Enter();  // "Shor"
  // Tab drops what was typed and stays in the field, so the Artist saved is "Tabbed" and not
  // "ArtTabbed".
  script().Type("Art").Key(keys::kTab).Type("Tabbed").Enter();
  for (int i = 0; i < 3; ++i) script().Enter();
  // The Value field is shorter than the rest: seven characters are taken, and the eighth wipes it.
  script().Type("1234567");
  script().Checkpoint([this](const TextScreen&) { EXPECT_EQ(script().bells, 1); });
  script().Type("8");
  script().Checkpoint([this](const TextScreen& s) {
    EXPECT_EQ(script().bells, 2);
    EXPECT_EQ(Text(s, 0, 15, 17, 24), std::string(8, ' '));
  });
  script().Type("\"5\"").Enter();
  Answer("y");
  script().Checkpoint([](const TextScreen&) {});
  Command("q");
  Run();
  EXPECT_EQ(ReadFile("MUSIC1.DAT"), RecordBytes("Shor", "Tabbed", "1969", "Rock", "LP", "\"5\""));
}

// A new Title beginning with the mark of a removed record would lose the record: the mark is not
// taken there (the bell instead), but anywhere else in the Title, or in another field, it is.
TEST_F(SearchFlow, TheRemovedRecordsMarkIsRefusedAtTheStartOfANewTitle) {
  WriteItems({kAbbey});
  Search(1, "");
  Command("e");
  script().Type("\u25A0  \u25A0").Checkpoint([this](const TextScreen& s) {
    // The first mark is refused at the very start and the second because nothing but blanks stands
    // before it, which makes two bells.
    EXPECT_EQ(script().bells, 2);
    EXPECT_EQ(Text(s, 0, 10, 17, 20), "  be") << "the old text shows after the two blanks";
    // The two blanks were taken and the marks were not: 17 + 2 = 19.
    EXPECT_EQ(s.CursorColOf(0), 19);
  });
  // After the x the mark is an ordinary character, and in the Artist field it is accepted even at
  // the start.
  script().Type("x\u25A0").Enter().Type("\u25A0").Enter();
  for (int i = 0; i < 4; ++i) script().Enter();
  Answer("y");
  script().Checkpoint([](const TextScreen&) {});
  Command("q");
  Run();
  EXPECT_EQ(ReadFile("MUSIC1.DAT"), RecordBytes("  x\xFE", "\xFE", "1969", "Rock", "LP", "25.00"));
}

TEST_F(SearchFlow, F10DuringAnEditPrintsTheRecordAsReadAndTypingGoesOnInPlace) {
  WriteItems({kAbbey});
  script().faults.Fail(IoCall::kDeliver, codes::kOutOfPaper);
  Search(1, "");
  Command("e");
  // Leaves the title half typed when the message opens, so the text, the colours and the cursor
  // all have to be put back.
  script().Type("Ab").Key(keys::Extended(keys::kScanF10));
  Answer(keys::kEnter);  // the printer's message
  script().Type("c");
  script().Checkpoint([](const TextScreen& s) {
    // "Abc" lies over the first three letters of "Abbey Road", whose "ey" and blank remain until
    // Enter clears the rest.
    EXPECT_EQ(Text(s, 0, 10, 17, 22), "Abcey ") << "typed over the old text";
    EXPECT_EQ(Colours(s, 0, 10, 17, 19), Repeated("b0", 3));
    EXPECT_EQ(s.CursorRowOf(0), 10);
    EXPECT_EQ(s.CursorColOf(0), 20);
    EXPECT_EQ(Text(s, 0, 5, 1, 10), std::string(10, ' '));
  });
  script().Enter();
  for (int i = 0; i < 5; ++i) script().Enter();
  Answer("y");
  script().Checkpoint([](const TextScreen&) {});
  Command("q");
  Run();
  EXPECT_EQ(ReadFile("MUSIC1.DAT"),
            RecordBytes("Abc", "The Beatles", "1969", "Rock", "LP", "25.00"));
}

// ---- failures ----

TEST_F(SearchFlow, ADiskFullWhileSavingAnEditLeavesWithTheRecordAsItWas) {
  WriteItems({kAbbey});
  // Makes a write fail. The first one in this test is the saving of the edit.
  script().faults.Fail(IoCall::kWrite, codes::kDiskFull);
  Search(1, "");
  Command("e");
  script().Type("New").Enter();
  for (int i = 0; i < 5; ++i) script().Enter();
  Answer("y");
  script().Checkpoint([](const TextScreen& s) {
    EXPECT_EQ(Text(s, 1, 11, 28, 51), "Insufficient Drive Space");
    // The progress line was drawn before the write failed and is still there beneath the message.
    EXPECT_EQ(Text(s, 1, 19, 1, 12), "Saving . . .");
    EXPECT_EQ(Colours(s, 1, 19, 1, 12), Repeated("e8", 12));
  });
  Answer(keys::kEnter);
  Run();
  EXPECT_FALSE(DataFileOpen());
  // The failed save must leave the old record complete, with no mixture of old and new fields.
  EXPECT_EQ(ReadFile("MUSIC1.DAT"), kAbbey.Bytes());
  for (const std::string& text : EditedFields) EXPECT_EQ(text, "");
}

TEST_F(SearchFlow, ADiskFullDuringARemovalReportsInsufficientDriveSpaceAndLeaves) {
  WriteItems({kAbbey, kBlue});
  script().faults.Fail(IoCall::kWrite, codes::kDiskFull);
  Search(1, "");
  Command("r");
  Answer("y");
  script().Checkpoint([](const TextScreen& s) {
    EXPECT_EQ(Text(s, 1, 11, 28, 51), "Insufficient Drive Space");
    EXPECT_EQ(Colours(s, 1, 11, 28, 51), Repeated("e4", 24));
    // The removal had begun: its line shows on the dialog's grey beneath.
    EXPECT_EQ(Text(s, 1, 19, 1, 20), "Saving Changes . . .");
    EXPECT_EQ(Colours(s, 1, 19, 1, 20), Repeated("e8", 20));
  });
  Answer(keys::kEnter);
  Run();
  EXPECT_FALSE(DataFileOpen());
  // Guards the two indexed reads below. The tones of the failure are at 1 and 2, after one that
  // was sounded earlier.
  ASSERT_GE(script().tones.size(), 3u);
  EXPECT_EQ(script().tones[1].hz, 100) << "the short tone before the message";
  EXPECT_EQ(script().tones[2].hz, 150) << "then the dialog's own";
  EXPECT_EQ(ReadFile("MUSIC1.DAT"), kAbbey.Bytes() + kBlue.Bytes());
}

TEST_F(SearchFlow, ReadFailuresLeaveWithTheirMessagesAndOtherCodesAreFatal) {
  struct Case {
    ErrorCode code;
    const char* message;
  };
  for (const Case& c : {Case{codes::kInputPastEnd, "Error! File Corrupted"},
                        Case{codes::kBadFileName, "Error! Bad file mode"}}) {
    SCOPED_TRACE(c.message);
    // Writes the file afresh so that both codes meet the same starting state.
    WriteItems({kAbbey});
    script().faults.Fail(IoCall::kRead, c.code);
    Search(1, "");
    // Capturing c by reference works because Run() plays the checkpoint before this turn of the
    // loop ends.
    script().Checkpoint([&c](const TextScreen& s) {
      // A wide range is searched, since the two messages differ in length and so need not start in
      // the same column.
      EXPECT_NE(Text(s, 1, 11, 21, 59).find(c.message), std::string::npos);
      EXPECT_EQ(Colours(s, 1, 11, 30, 30), "e4");
    });
    Answer(keys::kEnter);
    Run();
    EXPECT_FALSE(DataFileOpen());
  }
  WriteItems({kAbbey});
  script().faults.Fail(IoCall::kRead, codes::kPermissionDenied);
  Search(1, "");
  // SearchDatabase is called directly, without RunOperation around it, to see the error leave the
  // search itself.
  EXPECT_THROW(SearchDatabase(), SystemError);
  // The file has to be closed even when the search ends by an exception.
  EXPECT_FALSE(DataFileOpen());
}

TEST_F(SearchFlow, APrinterFailureInTheScanIsReportedAndTheScanGoesOn) {
  // Nothing in the scan itself prints; a printer code reaching the search is reported and
  // the scan resumes at its loop test.
  WriteItems({kAbbey, kBlue});
  script().faults.Fail(IoCall::kRead, codes::kDeviceIoError);
  Search(1, "");
  script().Checkpoint(
      [](const TextScreen& s) { EXPECT_EQ(Text(s, 1, 11, 28, 52), "Error! Printer not ready "); });
  Answer(keys::kEnter);
  // The failed read cost record 1 its turn. The scan goes on at record 2, and the total holds its
  // 12.50 alone.
  ExpectShown(2, kBlue, "            $12.50");
  Command("q");
  Run();
}

TEST_F(SearchFlow, AFileThatMayNotBeWrittenIsSearchedAndARemovalFromItIsRefused) {
  WriteItems({kAbbey, kBlue});
  std::filesystem::permissions(dir() / "MUSIC1.DAT", std::filesystem::perms::owner_read |
                                                         std::filesystem::perms::others_read);
  std::filesystem::permissions(dir(), std::filesystem::perms::owner_all |
                                          std::filesystem::perms::others_read |
                                          std::filesystem::perms::others_exec);
  // Runs in a child process, where failed expectations would not reach the parent, so results go
  // out as exit codes: 1 could not change user, 2 wrong record, 3 wrong error or file left open, 4
  // no error at all, 0 as expected.
  const auto searchAsAUser = [this] {
    // Root may write whatever the permission bits say, so it first becomes an ordinary user. The
    // group goes first, because the process may no longer change it once the user is changed.
    if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(1);
    Search(1, "kind");
    script().Checkpoint([](const TextScreen& s) {
      if (Text(s, 0, 10, 17, 28) != "Kind of Blue") _exit(2);
    });
    Command("r");
    Answer("y");
    try {
      Run();
    } catch (const SystemError& e) {
      // The refused write must come out of Run() as an exception, with the data file already
      // closed.
      _exit(e.code() == codes::kPermissionDenied && !DataFileOpen() ? 0 : 3);
    }
    _exit(4);
  };
  EXPECT_EXIT(searchAsAUser(), ::testing::ExitedWithCode(0), "");
  // Checked in the parent, on the file the child worked on.
  EXPECT_EQ(ReadFile("MUSIC1.DAT"), kAbbey.Bytes() + kBlue.Bytes());
}

TEST_F(SearchFlow, AFileSizeLimitDuringARemovalLeavesTheRecordWhole) {
  WriteItems({kAbbey, kBlue, kLive});
  const auto removeUnderTheLimit = [this] {
    Search(1, "");
    Command("n");
    Command("n");
    Command("r");
    Answer("y");
    // Exits with its own code if the message is not the expected one.
    script().Checkpoint([](const TextScreen& s) {
      if (Text(s, 1, 11, 28, 51) != "Insufficient Drive Space") _exit(3);
    });
    Answer(keys::kEnter);
    // Writing past 2 records and 100 bytes fails: the removal of record 3 is cut short there,
    // by the system itself.
    const rlimit limit{2 * 360 + 100, 2 * 360 + 100};
    // The limit is 820 bytes, while record 3 occupies bytes 720 to 1079, so a write to it can put
    // down 100 bytes at most. It is set in the child, so the rest of the tests keep theirs.
    setrlimit(RLIMIT_FSIZE, &limit);
    Run();
    // A check still pending means the message never appeared, which would otherwise pass unseen.
    _exit(DataFileOpen() || script().PendingChecks() != 0 ? 4 : 0);
  };
  // Asking for a normal exit with 0 also fails the test if the signal for exceeding the limit
  // kills the child.
  EXPECT_EXIT(removeUnderTheLimit(), ::testing::ExitedWithCode(0), "");
  // Record 3 must be whole again, although part of the empty record may already have been written
  // over it.
  EXPECT_EQ(ReadFile("MUSIC1.DAT"), kAbbey.Bytes() + kBlue.Bytes() + kLive.Bytes());
}

}  // namespace
}  // namespace songbin::testing
