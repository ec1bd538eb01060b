// Printing the database and the F10 print of the current record, with their failures.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <vector>

#include "datafile/data_file.h"
#include "flows/screen_checks.h"
#include "records/print_database.h"
#include "support/flow_test.h"
#include "support/record_bytes.h"
#include "system/printer_sinks.h"
#include "ui/choice_dialog.h"

namespace songbin::testing {
namespace {

namespace fs = std::filesystem;

// Checks the printed report of a data file, and the print of the current record on F10, byte for
// byte against text put together here by FirstHeader, NextHeader, Printed and Closing. The report
// tests write MUSIC1.DAT, queue answers, faults and checkpoints in the script, and only then start
// the operation, which runs to its end on them. PrintDatabaseFlow calls the report directly.
// PrintFromMainMenu mostly runs the whole program and can replace the scripted printer with a
// system printer. PrintCurrentRecordFlow presses the print key while another operation is under
// way.
struct Item {
  std::string title, artist, year, style, format, value;
};

// The qualified name is needed: inside this unnamed namespace the overload for Item hides the
// helper of the same name.
std::string RecordBytes(const Item& item) {
  return testing::RecordBytes(item.title, item.artist, item.year, item.style, item.format,
                              item.value);
}

Item Numbered(int n, const std::string& value = "1") {
  return {"Title " + std::to_string(n), "Artist", "1970", "Rock", "LP", value};
}

// The printout as the report should look, written out here independently of the program.
const std::string kTitleLine =
    " ------------------- Music Collection Data-Base -------------------\n";
const std::string kSeparator = " " + std::string(78, '_') + "\n";

std::string FirstHeader() {
  return kTitleLine +
         "\n Date printed:  12-22-2026\n Filename    :  MUSIC1.DAT\n\n Data-Base contents:\n\n";
}
std::string NextHeader() {
  return kTitleLine + "\n\n\n\n\n\n";
}

std::string Printed(const Item& i) {
  return " Title        : " + i.title + "\n Artist       : " + i.artist +
         "\n Release Year : " + i.year + "\n Style        : " + i.style +
         "\n Format       : " + i.format + "\n Value        : " + i.value + "\n" + kSeparator;
}

// The closing lines for a totals text such as "  Total Records:  2          Total Value: 19.5 ".
std::string Closing(const std::string& totals) {
  return "\n" + kSeparator + totals + "\n\f";
}

class PrintDatabaseFlow : public FlowTest {
 protected:
  // A key that answers a dialog, then a pause: the dialog polls once more before it closes, and
  // the pause takes that poll, so a checkpoint that follows sees the next request for input.
  ScriptedBinding& Answer(const std::string& key) { return script().Key(key).Advance(0); }
  // Records are laid end to end, so a place in the list is the place in the file; an empty list
  // gives an empty file.
  void WriteData(const std::vector<std::string>& records) {
    std::string bytes;
    for (const std::string& r : records) bytes += r;
    WriteFile("MUSIC1.DAT", bytes);
  }
  void WriteItems(const std::vector<Item>& items) {
    std::vector<std::string> records;
    for (const Item& i : items) records.push_back(RecordBytes(i));
    WriteData(records);
  }
  void Print() {
    RunOperation([] { PrintDatabase(); });
  }
  // Expects the dialog shown now to hold `text` on `row`, in colours fg on bg.
  static void ExpectDialog(const TextScreen& s, int row, const std::string& text, int fg, int bg) {
    // nearbyint rounds halves to the even column under the default rounding mode: 17 characters
    // give 31.5 and so column 32, while 25 would give 27.5 and so 28. The row text is taken from
    // column 21, hence the offset of col - 21.
    const int col = static_cast<int>(std::nearbyint((80 - static_cast<double>(text.size())) / 2));
    EXPECT_EQ(Text(s, s.ShownPage(), row, 21, 59).find(text), static_cast<std::size_t>(col - 21))
        << s.RowText(s.ShownPage(), row);
    char colours[3];
    std::snprintf(colours, sizeof colours, "%x%x", fg, bg);
    EXPECT_EQ(Colours(s, s.ShownPage(), row, 21, 59), Repeated(colours, 39));
  }
};

TEST_F(PrintDatabaseFlow, ReportHoldsHeaderEveryFilledRecordAndTheTotals) {
  const std::vector<Item> items = {
      {"Abbey Road", "The Beatles", "1969", "Rock", "LP", "12.50"},
      {"  Kind of Blue", "Miles Davis", "1959", "Jazz", "CD", "7"},
      {"Thriller", "Michael Jackson", "1982", "Pop", "LP", "1,200"},
      {"Blue Train", "John Coltrane", "1957", "Jazz", "LP", "$5"},
  };
  // Slots 2 and 5 are empty and must be neither printed nor counted. The total is 12.5 + 7 + 1 + 0
  // = 20.5, since 1,200 is read up to the comma and $5 gives 0.
  WriteData({RecordBytes(items[0]), EmptyRecordBytes(), RecordBytes(items[1]),
             RecordBytes(items[2]), EmptyRecordBytes(), RecordBytes(items[3])});
  bool asked = false;
  script()
      .Checkpoint([&](const TextScreen& s) {
        // Checks in a checkpoint that is never reached would pass unnoticed, hence the flag tested
        // after the run.
        asked = true;
        EXPECT_EQ(
            Text(s, 0, 6, 1, 80),
            "This option sends the contents of MUSIC1.DAT to your printer." + std::string(19, ' '));
        EXPECT_EQ(Colours(s, 0, 6, 1, 4), "f1f1f1f1");
        ExpectDialog(s, 11, "Choose [Y]es if printer is ready", 14, 3);
        ExpectDialog(s, 12, "Or [N]o to cancel", 14, 3);
        EXPECT_TRUE(script().printed.empty());
      })
      .Type("y");
  Print();
  EXPECT_TRUE(asked);
  EXPECT_EQ(script().printed, FirstHeader() + Printed(items[0]) + Printed(items[1]) +
                                  Printed(items[2]) + Printed(items[3]) +
                                  Closing("  Total Records:  4          Total Value: 20.5 "));
  EXPECT_EQ(script().printerJobs, 1);
  EXPECT_EQ(script().printerJobsFinished, 1);
  EXPECT_FALSE(DataFileOpen());
}

TEST_F(PrintDatabaseFlow, ValueTotalReadsEachValueAndStaysInSinglePrecision) {
  // A value counts up to the first character that is not part of a number, and a positive total
  // has a blank for its sign. Around 5000000 single-precision numbers lie .5 apart, so adding .2
  // rounds back each time, while 9999999 + 1 needs eight digits and is printed with an exponent.
  // 39 nines are too large on their own; two values of 2E+38 each fit, but their sum of 4E+38 is
  // over the limit of about 3.4E+38.
  struct Case {
    std::vector<std::string> values;
    std::string total;
  } cases[] = {
      {{"12.50", "7"}, " 19.5"},
      {{"1,200"}, " 1"},
      {{"$5", "  .5"}, " .5"},
      {{"-2.25", "1"}, "-1.25"},
      // Rounded after every addition, 5000000 + .2 stays 5000000 each time.
      {{"5000000", ".2", ".2", ".2", ".2", ".2"}, " 5000000"},
      {{"9999999", "1"}, " 1E+07"},
      // Past the single-precision range (only a file written elsewhere holds such values).
      {{std::string(39, '9')}, " 1.#INF"},
      {{"2" + std::string(38, '0'), "2" + std::string(38, '0')}, " 1.#INF"},
      {{"-" + std::string(39, '9')}, "-1.#INF"},
  };
  for (const Case& c : cases) {
    std::vector<Item> items;
    for (const std::string& v : c.values) items.push_back(Numbered(1, v));
    WriteItems(items);
    script().printed.clear();
    script().Type("y");
    Print();
    const std::string& p = script().printed;
    const std::string tail = "Total Value:" + c.total + " \n\f";
    // Without this guard a shorter printout would make the unsigned difference below wrap round
    // and substr throw.
    ASSERT_GE(p.size(), tail.size());
    EXPECT_EQ(p.substr(p.size() - tail.size()), tail) << c.values[0];
  }
}

TEST_F(PrintDatabaseFlow, FileWithoutFilledRecordsPrintsHeaderAndZeroTotals) {
  // One file has no bytes at all, the other has two empty records; both must give the same report.
  const std::vector<std::vector<std::string>> files = {{},
                                                       {EmptyRecordBytes(), EmptyRecordBytes()}};
  for (const auto& records : files) {
    WriteData(records);
    script().printed.clear();
    script().Type("y");
    Print();
    EXPECT_EQ(script().printed,
              FirstHeader() + Closing("  Total Records:  0          Total Value: 0 "))
        << records.size() << " records";
  }
}

TEST_F(PrintDatabaseFlow, EverySeventhFilledRecordEndsAPageAndAsksForTheNext) {
  // 15 records, the third empty: two full pages of 7, then a page of only header and totals.
  std::vector<std::string> records;
  std::string pages[3];
  int n = 0;
  for (int slot = 1; slot <= 15; ++slot) {
    if (slot == 3) {
      records.push_back(EmptyRecordBytes());
      continue;
    }
    const Item item = Numbered(slot, "2");
    records.push_back(RecordBytes(item));
    // n counts filled records only. Slots 1, 2 and 4 to 8 give n 0 to 6 and go to pages[0], slots
    // 9 to 15 give 7 to 13 and go to pages[1]; pages[2] stays empty.
    pages[n++ / 7] += Printed(item);
  }
  WriteData(records);
  std::vector<std::size_t> deliveredAtQuestion;
  const auto pageQuestion = [&](const TextScreen& s) {
    deliveredAtQuestion.push_back(script().deliveries.size());
    ExpectDialog(s, 10, "After page is done", 15, 3);
    ExpectDialog(s, 11, "Choose [Y]es for next page", 15, 3);
    ExpectDialog(s, 12, "and insert new page,", 15, 3);
    ExpectDialog(s, 13, "or [N]o to cancel printing", 15, 3);
    const std::string buttons = Text(s, s.ShownPage(), 15, 21, 59);
    EXPECT_NE(buttons.find("[Y]es"), std::string::npos) << buttons;
    EXPECT_NE(buttons.find("[N]o"), std::string::npos) << buttons;
  };
  // This y answers the ready question, the next one the first page question. The closing Enter
  // takes Yes at the second page question, the button selected at the start.
  Answer("y").Checkpoint(pageQuestion);
  Answer("y").Checkpoint(pageQuestion).Enter();
  Print();
  // Each finished page has reached the printer while its question waits.
  EXPECT_EQ(deliveredAtQuestion, (std::vector<std::size_t>{1, 2}));
  // The second page question comes even though no record is left: the 14th ends a page just as the
  // 7th did. The total is 14 * 2 = 28.
  EXPECT_EQ(script().deliveries,
            (std::vector<std::string>{
                FirstHeader() + pages[0] + "\f", NextHeader() + pages[1] + "\f",
                NextHeader() + Closing("  Total Records:  14         Total Value: 28 ")}));
}

TEST_F(PrintDatabaseFlow, NoAtAPageQuestionEndsTheReportAfterThatPage) {
  std::vector<Item> items;
  std::string page;
  for (int i = 1; i <= 9; ++i) items.push_back(Numbered(i));
  for (int i = 0; i < 7; ++i) page += Printed(items[i]);
  WriteItems(items);
  script().Type("y").Type("n");
  Print();
  // The page ends with its form feed but no totals follow, and the printer job is still finished.
  EXPECT_EQ(script().printed, FirstHeader() + page + "\f");
  EXPECT_EQ(script().printerJobsFinished, 1);
  EXPECT_FALSE(DataFileOpen());
}

TEST_F(PrintDatabaseFlow, NoAtTheReadyQuestionPrintsNothing) {
  WriteItems({Numbered(1)});
  script().Type("n");
  Print();
  EXPECT_EQ(script().printed, "");
  EXPECT_EQ(script().printerJobs, 0);
  EXPECT_FALSE(DataFileOpen());
}

TEST_F(PrintDatabaseFlow, FileFailuresAreReportedAndTheReportEnds) {
  struct Case {
    ErrorCode code;
    std::string message;
  } cases[] = {{62, "Error! File Corrupted"}, {64, "Error! Bad File mode "}};
  for (const Case& c : cases) {
    WriteItems({Numbered(1), Numbered(2)});
    script().printed.clear();
    // The fault is set for the second read, so record 1 is already printed when it strikes.
    script().faults.Fail(IoCall::kRead, c.code, 2, "MUSIC1.DAT");
    bool shown = false;
    Answer("y").Checkpoint([&](const TextScreen& s) {
      shown = true;
      ExpectDialog(s, 11, c.message, 14, 4);
    });
    script().Enter();
    Print();
    EXPECT_TRUE(shown) << c.code;
    // What was printed before the failure still goes out; no totals follow.
    EXPECT_EQ(script().printed, FirstHeader() + Printed(Numbered(1))) << c.code;
    EXPECT_FALSE(DataFileOpen());
  }
}

// A collection that may not be written can still be printed. Run by the superuser, the child
// gives up its rights first, since permissions do not bind the superuser.
TEST_F(PrintDatabaseFlow, AFileThatMayNotBeWrittenIsPrinted) {
  WriteItems({Numbered(1)});
  std::filesystem::permissions(dir() / "MUSIC1.DAT", std::filesystem::perms::owner_read |
                                                         std::filesystem::perms::others_read);
  // The child may run as another user, who needs read and search rights on the directory to reach
  // the file in it.
  std::filesystem::permissions(dir(), std::filesystem::perms::owner_all |
                                          std::filesystem::perms::others_read |
                                          std::filesystem::perms::others_exec);
  script().Type("y");
  const auto printAsAUser = [this] {
    // The group goes first, because after setuid the process may no longer change it. Exit code 1
    // means the change of user failed, 2 below a wrong printout or a file left open.
    if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(1);
    Print();
    const bool whole =
        script().printed == FirstHeader() + Printed(Numbered(1)) +
                                Closing("  Total Records:  1          Total Value: 1 ");
    // The verdict travels in the exit code, since changes to script() in the child do not reach
    // the parent. _exit skips the destructors and exit handlers set up by the parent process.
    _exit(whole && !DataFileOpen() ? 0 : 2);
  };
  EXPECT_EXIT(printAsAUser(), ::testing::ExitedWithCode(0), "");
}

TEST_F(PrintDatabaseFlow, OtherFailuresAreLeftToTheFatalReport) {
  WriteItems({Numbered(1)});
  script().faults.Fail(IoCall::kRead, codes::kPermissionDenied, 1, "MUSIC1.DAT");
  script().Type("y");
  try {
    Print();
    ADD_FAILURE() << "the failure was swallowed";
  } catch (const SystemError& e) {
    EXPECT_EQ(e.code(), codes::kPermissionDenied);
  }
  // The file must be closed even when the error leaves the report as an exception.
  EXPECT_FALSE(DataFileOpen());
}

// ---- through the whole program ----

class PrintFromMainMenu : public PrintDatabaseFlow {
 protected:
  void SetUp() override {
    PrintDatabaseFlow::SetUp();
    // The value is copied because setenv may invalidate the pointer from getenv. An empty optional
    // means that the variable was unset, which differs from set but empty.
    if (const char* v = std::getenv("SONGBIN_PRINTER")) savedPrinter_ = v;
  }
  void TearDown() override {
    // The environment belongs to the whole test process, so a destination left here would reach
    // later tests.
    if (savedPrinter_) {
      setenv("SONGBIN_PRINTER", savedPrinter_->c_str(), 1);
    } else {
      unsetenv("SONGBIN_PRINTER");
    }
    PrintDatabaseFlow::TearDown();
  }
  void UseSystemPrinter(const std::string& destination, int stallMs = kPrinterStallMs) {
    setenv("SONGBIN_PRINTER", destination.c_str(), 1);
    const std::string start = dir().string();
    script().printerFactory = [start, stallMs](const std::string& device) {
      return MakeSystemPrinter(device, start, stallMs);
    };
  }
  // Picks PRINT, answers Yes, and expects `message` (bright white on red) before the main menu
  // comes back; then quits.
  void PrintExpectingMessage(const std::string& message) {
    bool shown = false, menuBack = false;
    // The queue follows the path through the program: 3 and Enter pick PRINT, y starts the report,
    // Enter closes the error, and 8, Enter, y leave from the main menu.
    script().Type("3");
    Answer(keys::kEnter);
    Answer("y").Checkpoint([&](const TextScreen& s) {
      shown = true;
      ExpectDialog(s, 11, message, 15, 4);
    });
    Answer(keys::kEnter).Checkpoint([&](const TextScreen& s) {
      menuBack = true;
      EXPECT_EQ(Text(s, s.ShownPage(), 8, 23, 58).find("Main Menu"), 13u);
      EXPECT_NE(s.RowText(s.ShownPage(), 3).find("Current mode: MAIN"), std::string::npos);
      EXPECT_FALSE(DataFileOpen());
    });
    script().Type("8").Enter().Type("y");
    // Status 0 with an empty fatal report shows that the printer error was handled and did not end
    // the program.
    EXPECT_EQ(RunProgram(), 0);
    EXPECT_TRUE(shown);
    EXPECT_TRUE(menuBack);
    EXPECT_EQ(fatalReport(), "");
  }

 private:
  std::optional<std::string> savedPrinter_;
};

TEST_F(PrintFromMainMenu, PrinterFaultShowsPrinterErrorAndTheMainMenuReturns) {
  WriteItems({Numbered(1), Numbered(2)});
  script().faults.Fail(IoCall::kDeliver, codes::kOutOfPaper);
  PrintExpectingMessage("Printer error, Please Check");
  EXPECT_EQ(script().printed, "");
}

TEST_F(PrintFromMainMenu, UnreachableSystemPrinterShowsPrinterError) {
  WriteItems({Numbered(1), Numbered(2)});
  for (const std::string& destination :
       {(dir() / "missing" / "out.prn").string(), std::string("|exit 3")}) {
    UseSystemPrinter(destination);
    PrintExpectingMessage("Printer error, Please Check");
  }
}

// A command that never reads: the pages fill its pipe and the report stalls; with a small report
// it never ends. Either way, after the stall limit, a printer error and the report's end.
TEST_F(PrintFromMainMenu, APrinterCommandThatNeverReadsIsAPrinterError) {
  // A record prints as about 200 bytes and a page of 7 as about 1,460, so a pipe of 64 KB, the
  // usual size on Linux, is full after some 45 pages, well within the 100 answers queued below.
  // Two records fit into the pipe, and only the wait for the command's end can reveal the stall.
  for (const int records : {3000, 2}) {
    std::vector<Item> items;
    for (int i = 1; i <= records; ++i) items.push_back(Numbered(i));
    WriteItems(items);
    UseSystemPrinter("|sleep 1000", 200);
    bool shown = false;
    // The page at which the pipe fills is not fixed, so a watch looks at the screens and keeps the
    // flag once set; a checkpoint would need a known place in the script.
    script().watch = [&](const TextScreen& s) {
      shown |=
          s.RowText(s.ShownPage(), 11).find("Printer error, Please Check") != std::string::npos;
    };
    // Yes to the ready question and to every page question until the pipe is full, then OK.
    for (int page = 0; page < 100; ++page) script().Type("y");
    Print();
    EXPECT_TRUE(shown) << records;
    EXPECT_FALSE(DataFileOpen());
    // The watch refers to shown, which ends with this pass of the loop.
    script().watch = nullptr;
  }
}

TEST_F(PrintFromMainMenu, SystemPrinterFileReceivesTheReport) {
  const Item item{"Abbey Road", "The Beatles", "1969", "Rock", "LP", "12.50"};
  WriteItems({item});
  UseSystemPrinter((dir() / "report.prn").string());
  script().Type("3").Enter().Type("y").Type("8").Enter().Type("y");
  EXPECT_EQ(RunProgram(), 0);
  EXPECT_EQ(ReadFile("report.prn"), FirstHeader() + Printed(item) +
                                        Closing("  Total Records:  1          Total Value: 12.5 "));
}

// With the print spooler, a report of several pages is one print job, with both pages and the
// totals in it.
TEST_F(PrintFromMainMenu, AReportOfSeveralPagesIsOneSpoolerJob) {
  std::vector<Item> items;
  for (int i = 1; i <= 8; ++i) items.push_back(Numbered(i));
  WriteItems(items);
  const char* path = std::getenv("PATH");
  const std::string savedPath = path != nullptr ? path : "";
  fs::create_directory(dir() / "bin");
  const std::string spool = (dir() / "spool").string();
  // This lp appends what it reads to the file spool and adds one job mark per call, so the marks
  // count the jobs. cat has its full path because PATH will hold only the bin directory.
  WriteFile("bin/lp", "#!/bin/sh\n/bin/cat >> '" + spool + "'; echo '<job>' >> '" + spool + "'\n");
  fs::permissions(dir() / "bin" / "lp", fs::perms::owner_all);
  setenv("PATH", (dir() / "bin").c_str(), 1);
  UseSystemPrinter("");
  // The call above is made for its factory; the variable must then be unset so that the printer
  // falls back to the spooler.
  unsetenv("SONGBIN_PRINTER");
  script().Type("3").Enter().Type("y").Type("y").Type("8").Enter().Type("y");
  EXPECT_EQ(RunProgram(), 0);
  setenv("PATH", savedPath.c_str(), 1);
  const std::string spooled = ReadFile("spool");
  // The mark and its newline are 6 bytes. find gives the first mark, so finding it at the very end
  // proves that there is only one.
  EXPECT_EQ(spooled.find("<job>"), spooled.size() - 6) << spooled;
  EXPECT_NE(spooled.find("Title 1\n"), std::string::npos);
  EXPECT_NE(spooled.find("Total Records:  8 "), std::string::npos);
}

// ---- F10: the current record ----

class PrintCurrentRecordFlow : public PrintDatabaseFlow {
 protected:
  void SetUp() override {
    PrintDatabaseFlow::SetUp();
    machine().keyboard.SetF10Handler(PrintCurrentRecord);
    machine().keyboard.EnableF10Trap();
    // Each field is filled to its full length with its own letter, a for the first, b for the
    // next, so a cut or swapped field shows in the printout.
    for (int field = 0; field < kFieldCount; ++field)
      RecordBuffer.SetField(field, std::string(kFieldLength, static_cast<char>('a' + field)));
  }
  // Unlike a record in the report, this one starts with two blank lines and has no separator after
  // it.
  static std::string PrintedBuffer() {
    std::string out = "\n\n";
    const char* captions[] = {" Title        : ", " Artist       : ", " Release Year : ",
                              " Style        : ", " Format       : ", " Value        : "};
    for (int field = 0; field < kFieldCount; ++field)
      out += captions[field] + std::string(kFieldLength, static_cast<char>('a' + field)) + "\n";
    return out;
  }
  // A question waiting for its answer, interrupted by F10; returns the answer it got.
  std::string AskInterrupted(const std::function<void(const TextScreen&)>& afterF10,
                             const std::string& printKey = keys::Extended(keys::kScanF10)) {
    // Filled by the first checkpoint and compared by the last, so the question must stand there
    // again character for character before n answers it.
    std::string before;
    script()
        .Checkpoint([&](const TextScreen& s) { before = s.PageText(s.ShownPage()); })
        .Key(printKey)
        .Checkpoint(afterF10)
        .Checkpoint([&](const TextScreen& s) {
          EXPECT_EQ(s.PageText(s.ShownPage()), before) << "the question is not back as it was";
        })
        .Type("n");
    RunOperation([] {
      ClearDialogLines();
      DialogLines[2] = "Remove this record?";
      ChoiceDialog(DialogLines, {.buttons = kDialogYesNo});
    });
    return DialogAnswer;
  }
};

// Ctrl-P is the second print key, for terminals that open their menu on F10.
TEST_F(PrintCurrentRecordFlow, F10OrCtrlPPrintsTheBufferInFullAndTheQuestionCarriesOn) {
  for (const std::string& printKey : {keys::Extended(keys::kScanF10), keys::kCtrlP}) {
    SCOPED_TRACE(printKey == keys::kCtrlP ? "Ctrl-P" : "F10");
    // Each pass starts with a window of all 25 rows, so the rows 5 to 23 checked below must have
    // been set during this pass and not left by the one before.
    ViewPrint(1, 25);
    script().printed.clear();
    const int jobsBefore = script().printerJobsFinished;
    bool printedAtKey = false;
    EXPECT_EQ(AskInterrupted(
                  [&](const TextScreen&) { printedAtKey = script().printed == PrintedBuffer(); },
                  printKey),
              "N");
    EXPECT_TRUE(printedAtKey) << script().printed;
    EXPECT_EQ(script().printerJobsFinished, jobsBefore + 1);
    EXPECT_EQ(screen().WindowTop(), 5);
    EXPECT_EQ(screen().WindowBottom(), 23);
  }
}

TEST_F(PrintCurrentRecordFlow, PrinterFailureIsReportedAnyOtherIgnoredAndTheInputGoesOn) {
  struct Case {
    ErrorCode code;
    bool message;
  } cases[] = {{codes::kOutOfPaper, true}, {codes::kDeviceUnavailable, true}, {53, false}};
  for (const Case& c : cases) {
    DrawBackdrop();
    Locate(20, 1);
    script().faults.Fail(IoCall::kDeliver, c.code);
    std::string before;
    bool shown = false;
    script()
        .Type("ab")
        .Checkpoint([&](const TextScreen& s) { before = s.PageText(s.ShownPage()); })
        .Extended(keys::kScanF10)
        .Checkpoint([&](const TextScreen& s) {
          shown =
              s.RowText(s.ShownPage(), 11).find("Error! Printer not ready ") != std::string::npos;
          if (shown) ExpectDialog(s, 11, "Error! Printer not ready ", 14, 4);
        });
    // Only a reported failure has a dialog to close. Without one this Enter would reach LineInput
    // and end the line at ab.
    if (c.message) Answer(keys::kEnter);
    script()
        .Checkpoint([&](const TextScreen& s) {
          EXPECT_EQ(s.PageText(s.ShownPage()), before) << "the screen is not back as it was";
        })
        .Type("c")
        .Enter();
    std::string line;
    RunOperation([&] { line = LineInput(); });
    EXPECT_EQ(line, "abc") << c.code;
    EXPECT_EQ(shown, c.message) << c.code;
    EXPECT_EQ(script().printed, "") << c.code;
  }
}

TEST_F(PrintCurrentRecordFlow, F10DuringTheReportPrintsBetweenRecordsAndTheReportGoesOn) {
  const Item a = Numbered(1), b = Numbered(2);
  WriteItems({a, b});
  // F10 is queued right behind the answer, so it is waiting when the report starts and is served
  // after the header, before the first record. The record it prints counts in neither total: two
  // records of value 1 give 2 and 2.
  script().Type("y").Extended(keys::kScanF10);
  Print();
  EXPECT_EQ(script().printed, FirstHeader() + PrintedBuffer() + Printed(a) + Printed(b) +
                                  Closing("  Total Records:  2          Total Value: 2 "));
}

}  // namespace
}  // namespace songbin::testing
