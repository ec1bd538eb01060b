/*
 * Runs whole print jobs through the system printer sink and checks where the text lands and which
 * code a failure carries. Each test picks the destination through SONGBIN_PRINTER or, with that
 * unset, through the programs found on PATH, and then Job makes a sink, delivers the pieces and
 * finishes it. Shell scripts in a temporary directory stand in for the spooler and leave files
 * from which the tests read what happened. Both variables belong to the whole process, so the
 * fixture saves them before each test and puts them back afterwards.
 */
#include "system/printer_sinks.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>

#include "storage/error.h"
#include "support/temp_dir.h"

namespace songbin {
namespace {

namespace fs = std::filesystem;

class PrinterSinksTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Save("SONGBIN_PRINTER", savedPrinter_);
    Save("PATH", savedPath_);
  }
  void TearDown() override {
    Restore("SONGBIN_PRINTER", savedPrinter_);
    Restore("PATH", savedPath_);
  }

  static void Save(const char* name, std::optional<std::string>& slot) {
    // The value is copied because a later setenv may invalidate the pointer getenv returned. A
    // variable that is not set leaves the slot empty, which Restore turns into unsetenv and not
    // into an empty value.
    if (const char* v = std::getenv(name)) slot = v;
  }
  static void Restore(const char* name, const std::optional<std::string>& slot) {
    if (slot) {
      setenv(name, slot->c_str(), 1);
    } else {
      unsetenv(name);
    }
  }

  std::string Path(const std::string& name) const { return temp_.Path(name); }
  std::string Read(const std::string& name) const { return temp_.Read(name); }
  void Script(const std::string& name, const std::string& body) const {
    // The stream is a temporary that closes at the end of this statement; Linux refuses to execute
    // a file still open for writing.
    std::ofstream(dir_ / name) << "#!/bin/sh\n" << body << "\n";
    fs::permissions(dir_ / name, fs::perms::owner_all);
  }

  // One job of `pieces`; the code of the failure, or 0.
  ErrorCode Job(std::initializer_list<std::string_view> pieces, std::string* where = nullptr,
                int stallMs = kPrinterStallMs) {
    // A sink is made for each job after the test has set the environment. It is made outside the
    // try, so Job turns only failures of Deliver and Finish into codes.
    auto sink = MakeSystemPrinter("LPT1", dir_.string(), stallMs);
    try {
      for (std::string_view piece : pieces) sink->Deliver(piece);
      sink->Finish();
    } catch (const SystemError& e) {
      if (where != nullptr) *where = e.where();
      return e.code();
    }
    return 0;
  }

  testing::TempDir temp_{"songbin-printer"};
  // Bound to a path inside temp_, so it must be declared after it: members are initialised in the
  // order of their declaration.
  const fs::path& dir_ = temp_.path();
  std::optional<std::string> savedPrinter_, savedPath_;
};

TEST_F(PrinterSinksTest, FileDestinationAppendsEveryPieceOfEveryJob) {
  std::ofstream(dir_ / "out.prn") << "earlier\n";
  setenv("SONGBIN_PRINTER", Path("out.prn").c_str(), 1);
  EXPECT_EQ(Job({"page 1\n\f", "end\n\f"}), 0);
  EXPECT_EQ(Job({"second job\n"}), 0);
  EXPECT_EQ(Read("out.prn"), "earlier\npage 1\n\fend\n\fsecond job\n");
}

TEST_F(PrinterSinksTest, TextArrivesAsThePortHandsItOn) {
  setenv("SONGBIN_PRINTER", Path("out.prn").c_str(), 1);
  EXPECT_EQ(Job({"Björk ßⁿ ◙\n\f"}), 0);
  EXPECT_EQ(Read("out.prn"), "Björk ßⁿ ◙\n\f");
}

TEST_F(PrinterSinksTest, CommandDestinationReceivesTheWholeJobOnItsInput) {
  // The bar marks the rest as a shell command. Since > truncates, a separate run for each piece
  // would leave only "line two" in the file.
  setenv("SONGBIN_PRINTER", ("|cat > '" + Path("piped.txt") + "'").c_str(), 1);
  EXPECT_EQ(Job({"line one\n\f", "line two\n\f"}), 0);
  EXPECT_EQ(Read("piped.txt"), "line one\n\fline two\n\f");
}

TEST_F(PrinterSinksTest, UnreachableOrFailingDestinationsGiveAPrinterCode) {
  // 1 << 20 is 1048576 bytes against the 65536 a Linux pipe holds by default, so the writer cannot
  // finish unless somebody reads.
  const std::string big(1 << 20, 'x');  // more than a pipe holds
  struct Case {
    std::string destination;
    std::string text;
  } cases[] = {
      {Path("missing/out.prn"), "x\n"},  // a directory that is not there
      {dir_.string(), "x\n"},            // a directory is no printer
      {"|exit 3", "x\n"},                // the command fails
      {"|cat > /nonexistent/dir/x", "x\n"},
      {"|true", big},  // the command stops reading: no SIGPIPE, an error
  };
  for (const Case& c : cases) {
    setenv("SONGBIN_PRINTER", c.destination.c_str(), 1);
    std::string where;
    const ErrorCode code = Job({c.text}, &where);
    EXPECT_TRUE(IsPrinterError(code)) << c.destination << " gave " << code;
    EXPECT_NE(where.find("LPT1"), std::string::npos) << where;
  }
}

// A destination that takes nothing (a command that never reads its input, a named pipe nobody
// reads) or a command that never ends is a device fault once it has made no progress for the
// stall limit, and the command is ended with everything it started.
TEST_F(PrinterSinksTest, ADestinationThatStallsIsADeviceFaultAndItsCommandIsEnded) {
  ASSERT_EQ(mkfifo(Path("fifo").c_str(), 0600), 0);
  // A non-blocking open for reading returns at once without a writer. Keeping this end open lets
  // the sink open the pipe for writing, so the case tests a stall and not a missing reader.
  const int reader = open(Path("fifo").c_str(), O_RDONLY | O_NONBLOCK);  // there, but never reads
  const std::string big(1 << 20, 'x');
  // The shell starts sleep in the background, records its process id and waits, so the sleep is a
  // child of the command. Ending the shell alone would leave it running.
  const std::string sleeper = "|sleep 1000 & echo $! > '" + Path("pid") + "'; wait";
  const struct {
    std::string destination;
    // The large text stalls while being written; the small one fits in the pipe, so there the
    // stall is in waiting for the command to end.
    std::string text;
  } cases[] = {{sleeper, big}, {sleeper, "a small report\n"}, {Path("fifo"), big}};
  for (const auto& c : cases) {
    // A process id left by the previous case would be checked again for the named pipe, which
    // starts no command.
    fs::remove(dir_ / "pid");
    setenv("SONGBIN_PRINTER", c.destination.c_str(), 1);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(Job({c.text}, nullptr, 200), codes::kDeviceFault) << c.destination;
    // The limit of 200 ms leaves ample room below 3 seconds, while waiting for the sleep itself
    // would take 1000.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(3));
    if (!fs::exists(dir_ / "pid")) continue;
    const std::string pid = Read("pid").substr(0, Read("pid").find('\n'));
    // The sleep is gone (or a zombie waiting for whoever reaps orphans).
    for (int tries = 0; tries < 100 && fs::exists("/proc/" + pid + "/stat"); ++tries) {
      std::ifstream stat("/proc/" + pid + "/stat");
      std::string id, name, state;
      // The line starts with the process id, the name in brackets and the state; "(sleep)" holds
      // no space, so three reads reach the state.
      stat >> id >> name >> state;
      if (state == "Z") break;
      // A hundred rounds of 10 ms give the process about a second to disappear.
      usleep(10000);
    }
    std::ifstream stat("/proc/" + pid + "/stat");
    std::string id, name, state;
    // If the process is gone the file cannot be opened and state stays empty.
    stat >> id >> name >> state;
    EXPECT_TRUE(state.empty() || state == "Z") << "the command's sleep lives on: " << state;
  }
  close(reader);
}

TEST_F(PrinterSinksTest, WithoutSettingTheSpoolerIsUsedElseLpt1PrnInTheStartDirectory) {
  unsetenv("SONGBIN_PRINTER");
  struct Case {
    bool lp, lpr;
    std::string expectedFile;
  } cases[] = {{true, true, "lp.out"}, {false, true, "lpr.out"}, {false, false, "LPT1.PRN"}};
  for (const Case& c : cases) {
    const fs::path bin = dir_ / ("bin" + c.expectedFile);
    fs::create_directory(bin);
    // PATH will hold only this directory, which hides any real spooler, so the scripts must name
    // cat by its full path.
    if (c.lp) Script("bin" + c.expectedFile + "/lp", "/bin/cat >> '" + Path("lp.out") + "'");
    if (c.lpr) Script("bin" + c.expectedFile + "/lpr", "/bin/cat >> '" + Path("lpr.out") + "'");
    setenv("PATH", bin.c_str(), 1);
    EXPECT_EQ(Job({"report\n"}), 0) << c.expectedFile;
    EXPECT_EQ(Read(c.expectedFile), "report\n") << c.expectedFile;
    fs::remove(dir_ / c.expectedFile);
  }
}

// One job, however many pages, is one run of the spooler (one banner page, one entry in the
// queue), and so is one run of a command; a spooler that fails is a device fault.
TEST_F(PrinterSinksTest, EveryJobIsOneSpoolerOrCommandRunAndAFailedOneIsADeviceFault) {
  unsetenv("SONGBIN_PRINTER");
  fs::create_directory(dir_ / "bin");
  // Each run adds one <job> line after its input, so the markers count the runs: three pages in
  // one job leave a single marker.
  const std::string appendJob =
      "/bin/cat >> '" + Path("spool") + "'; echo '<job>' >> '" + Path("spool") + "'";
  Script("bin/lp", appendJob);
  setenv("PATH", Path("bin").c_str(), 1);
  EXPECT_EQ(Job({"page 1\f", "page 2\f", "totals\f"}), 0);
  EXPECT_EQ(Job({"record\n"}), 0);
  EXPECT_EQ(Read("spool"), "page 1\fpage 2\ftotals\f<job>\nrecord\n<job>\n");

  fs::remove(dir_ / "spool");
  setenv("SONGBIN_PRINTER", ("|" + appendJob).c_str(), 1);
  EXPECT_EQ(Job({"page 1\f", "page 2\f"}), 0);
  EXPECT_EQ(Read("spool"), "page 1\fpage 2\f<job>\n");

  unsetenv("SONGBIN_PRINTER");
  Script("bin/lp",
         "cat >/dev/null; echo 'lp: Error - no default destination available.' >&2; exit 1");
  EXPECT_EQ(Job({"page 1\f", "page 2\f"}), codes::kDeviceFault);
}

TEST_F(PrinterSinksTest, SpoolerRunsOffTheTerminalAndInheritsNoOpenFiles) {
  unsetenv("SONGBIN_PRINTER");
  // Opened without O_CLOEXEC, so the descriptor would pass to the spooler unless the sink keeps it
  // from doing so. It has to stay open until the job is over.
  const int leaked = open(Path("leak").c_str(), O_WRONLY | O_CREAT, 0600);
  ASSERT_GE(leaked, 0);
  fs::create_directory(dir_ / "bin");
  const std::string out = Path("seen");
  // The script reports on its own shell: where its output and errors go, whether the descriptor
  // exists there, and whether field 6 of its stat line, the session id, equals its process id,
  // which makes it a session leader. The closing exit 0 keeps a failed test from counting as a
  // failed job.
  Script("bin/lp",
         "cat > /dev/null\n"
         "a=$(readlink /proc/$$/fd/1) b=$(readlink /proc/$$/fd/2)\n"
         "echo \"$a $b\" >> '" +
             out +
             "'\n"
             "[ -e /proc/$$/fd/" +
             std::to_string(leaked) + " ] && echo leaked >> '" + out +
             "'\n"
             "[ \"$(cut -d' ' -f6 /proc/$$/stat)\" = $$ ] && echo own-session >> '" +
             out +
             "'\n"
             "exit 0");
  // The script needs readlink and cut, so the system directories stay on PATH, after the directory
  // whose lp must be found first.
  setenv("PATH", (Path("bin") + ":/usr/bin:/bin").c_str(), 1);
  EXPECT_EQ(Job({"x\n"}), 0);
  close(leaked);
  const std::string seen = Read("seen");
  EXPECT_EQ(seen, "/dev/null /dev/null\nown-session\n");
}

}  // namespace
}  // namespace songbin
