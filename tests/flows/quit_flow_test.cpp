// Quitting: the "Quit?" question, the exit screen and its wait.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "flows/screen_checks.h"
#include "support/flow_test.h"

namespace songbin::testing {
namespace {

// Drives the program from the main menu through its quit question to the exit screen, and checks
// the run's exit code. Each test first queues keys, clicks, pauses and checkpoints on script(),
// and nothing happens until RunProgram() plays them in the order queued. A checkpoint's lambda
// therefore runs in the middle of that call, so the locals it fills by reference must outlive the
// call and hold results only after it. A script has to lead the program to its end, or to a
// failure, for RunProgram() to return.
class QuitFlow : public FlowTest {
 protected:
  void PickQuit() { script().Type("8").Enter(); }
};

// Element 0 is screen row 1. Each string covers 80 columns, though the rows with box characters
// take more bytes than that, because the comparison is made in UTF-8.
const ScreenRows kExitScreen = {
    "                                                                                ",
    "                                                                                ",
    "                  ╔══════════════════════════════════════╗                      ",
    "                  ║                                      ║                      ",
    "                  ║       SONGBIN Music Collection       ║                      ",
    "                  ║         Catalogue your music.        ║                      ",
    "                  ║         Made for the terminal        ║                      ",
    "                  ║         Goodbye and thank you        ║                      ",
    "                  ║                                      ║                      ",
    "                  ╚══════════════════════════════════════╝                      ",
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
};

TEST_F(QuitFlow, QuitQuestionShowsOverTheMainScreenInQuitMode) {
  PickQuit();
  script().Checkpoint([](const TextScreen& s) {
    EXPECT_EQ(s.ShownPage(), 1);
    EXPECT_EQ(Text(s, 1, 11, 38, 42), "Quit?");
    EXPECT_EQ(Colours(s, 1, 11, 38, 42), Repeated("f3", 5));
    EXPECT_EQ(Text(s, 0, 3, 30, 50), "Current mode: QUIT   ");
    // The mode text starts at column 30 and its label takes 14 columns, so QUIT begins at 44; the
    // seven cells are the word and three blanks.
    EXPECT_EQ(Colours(s, 0, 3, 44, 50), Repeated("71", 7));
  });
  script().Type("y");
  EXPECT_EQ(RunProgram(), 0);
}

TEST_F(QuitFlow, NoBringsBackAFreshMainScreenWithTheTimeUpdated) {
  PickQuit();
  // Started at 13:45:30, about a second of logo and four and a half seconds of question.
  script().Advance(4500).Type("n").Checkpoint([](const TextScreen& s) {
    EXPECT_EQ(s.ShownPage(), 1) << "the main menu is open again";
    // 13:45:30 plus about 1 second and 4.5 seconds is about 13:45:35.5, which shows as 35.
    EXPECT_EQ(Text(s, 1, 3, 30, 80), "Current mode: MAIN       Current time: 13:45:35    ");
    EXPECT_EQ(Colours(s, 1, 10, 23, 58), Repeated("e1", 36)) << "item 1 highlighted again";
    EXPECT_EQ(Text(s, 1, 11, 22, 62), "║  2  - SEARCH/VIEW/EDIT Database    ║██ ");
  });
  // The program is back at its menu after No, so it has to be quit a second time for RunProgram()
  // to return.
  PickQuit();
  script().Type("y");
  EXPECT_EQ(RunProgram(), 0);
}

TEST_F(QuitFlow, YesEnterOrAClickOnYesEndsThroughTheExitScreen) {
  const std::vector<std::pair<const char*, std::function<void(ScriptedBinding&)>>> answers = {
      {"Enter", [](ScriptedBinding& s) { s.Enter(); }},
      {"y", [](ScriptedBinding& s) { s.Type("y"); }},
      {"Y", [](ScriptedBinding& s) { s.Type("Y"); }},
      {"click on [Y]es", [](ScriptedBinding& s) { s.Click(14, 33); }},
  };
  for (const auto& [name, answer] : answers) {
    SCOPED_TRACE(name);
    // Set inside the checkpoint and tested after the run, so an answer that ends the program
    // without reaching the exit screen still fails. It is declared per answer to start false each
    // time.
    bool shown = false;
    PickQuit();
    answer(script());
    script().Checkpoint([&](const TextScreen& s) {
      shown = true;
      ExpectRows(s, s.ShownPage(), kExitScreen);
    });
    EXPECT_EQ(RunProgram(), 0);
    EXPECT_TRUE(shown);
  }
}

TEST_F(QuitFlow, ExitScreenColoursAndItsFourSecondWait) {
  std::int64_t shownAt = -1;
  PickQuit();
  script().Type("y").Checkpoint([&](const TextScreen& s) {
    shownAt = script().MonotonicMs();
    EXPECT_EQ(s.RowColours(s.ShownPage(), 3),
              Repeated("00", 18) + Repeated("f1", 40) + Repeated("00", 22));
    EXPECT_EQ(Colours(s, s.ShownPage(), 5, 27, 50), Repeated("e0", 24));
    // Columns 20 to 57 are the 38 cells between the borders: 9 blanks, the 21 characters of the
    // sentence and 8 blanks.
    EXPECT_EQ(Colours(s, s.ShownPage(), 6, 20, 57),
              Repeated("00", 9) + Repeated("e0", 21) + Repeated("00", 8));
  });
  EXPECT_EQ(RunProgram(), 0);
  // The value is still -1 if the checkpoint never ran, and the difference below would then mean
  // nothing.
  ASSERT_GE(shownAt, 0);
  // No input is queued after the answer, so the wait runs its full length on the script's clock.
  EXPECT_EQ(script().MonotonicMs() - shownAt, 4000);
}

TEST_F(QuitFlow, AKeyEndsTheExitScreenAtOnce) {
  std::int64_t shownAt = -1;
  PickQuit();
  script().Type("y").Checkpoint([&](const TextScreen&) { shownAt = script().MonotonicMs(); });
  script().Type("x");
  EXPECT_EQ(RunProgram(), 0);
  EXPECT_EQ(script().MonotonicMs() - shownAt, 0);
  // An empty script shows that the x was taken by the exit screen and not left over.
  EXPECT_TRUE(script().ScriptEmpty());
}

TEST_F(QuitFlow, AFailureNoRecoveryHandlesEndsWithTheFatalReport) {
  script().Checkpoint([](const TextScreen&) {
    // Thrown from a checkpoint, the error rises out of the program's own request for input. Its
    // second argument becomes the text after "while" in the report.
    throw SystemError(codes::kDiskFull, "writing record 3 of MUSIC1.DAT");
  });
  EXPECT_EQ(RunProgram(), 1);
  EXPECT_EQ(fatalReport(), "songbin: Disk full (error 61) while writing record 3 of MUSIC1.DAT\n");
  EXPECT_TRUE(script().tones.empty());
  EXPECT_EQ(InstalledMachine(), &machine()) << "the run puts back the machine installed before it";
}

}  // namespace
}  // namespace songbin::testing
