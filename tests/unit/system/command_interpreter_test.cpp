// The user's command interpreter as a child process: EXIT in capitals leaves it, the user's own
// start-up files are still read, nothing is left behind, and one that cannot start is a failure.
#include "system/command_interpreter.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "storage/error.h"
#include "support/temp_dir.h"

namespace songbin {
namespace {

namespace fs = std::filesystem;
using testing::TempDir;

// Gives each test its own HOME and TMPDIR and no ENV, so that the start-up files of whoever runs
// the tests play no part. Input and output live in a third directory, which lets Run demand that
// TMPDIR is empty afterwards.
class CommandInterpreterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The old values must be taken before the first setenv; saved_ keeps the order of kSaved, and
    // TearDown pairs the two by index.
    for (const char* name : kSaved) saved_.push_back(Get(name));
    setenv("HOME", home_.path().c_str(), 1);
    setenv("TMPDIR", tmp_.path().c_str(), 1);
    unsetenv("ENV");
  }
  void TearDown() override {
    for (std::size_t i = 0; i < std::size(kSaved); ++i) {
      // A variable that was unset is removed again, not set to an empty string, which programs can
      // tell apart.
      if (saved_[i]) {
        setenv(kSaved[i], saved_[i]->c_str(), 1);
      } else {
        unsetenv(kSaved[i]);
      }
    }
  }
  static std::optional<std::string> Get(const char* name) {
    const char* v = std::getenv(name);
    // The value is copied because a later setenv may invalidate what getenv returned.
    return v ? std::optional<std::string>(v) : std::nullopt;
  }

  // Runs `shell` reading `input`; its output and errors go to files. Returns its exit status.
  int Run(const std::string& shell, const std::string& input) {
    work_.Write("input", input);
    const int in = open(work_.Path("input").c_str(), O_RDONLY | O_CLOEXEC);
    const int out =
        open(work_.Path("output").c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    // Output and errors share one descriptor and so one file position; neither overwrites the
    // other.
    const int status = RunInteractiveShell(shell, {in, out, out});
    close(in);
    close(out);
    EXPECT_TRUE(fs::is_empty(tmp_.path())) << "the start-up file is removed afterwards";
    // WEXITSTATUS means something only for a child that exited by itself, not for one killed by a
    // signal.
    EXPECT_TRUE(WIFEXITED(status)) << work_.Read("output");
    return WEXITSTATUS(status);
  }
  std::string Home(const std::string& name) const { return home_.Read(name); }

  static constexpr const char* kSaved[] = {"HOME", "TMPDIR", "ENV"};
  std::vector<std::optional<std::string>> saved_;
  TempDir home_{"songbin-home"};
  TempDir tmp_{"songbin-tmp"};
  TempDir work_{"songbin-work"};
};

std::vector<std::string> Shells() {
  std::vector<std::string> out;
  for (const char* s : {"/bin/bash", "/bin/dash", "/bin/sh"})
    if (access(s, X_OK) == 0) out.emplace_back(s);
  return out;
}

TEST_F(CommandInterpreterTest, ExitInCapitalsLeavesTheShellWithItsStatus) {
  ASSERT_FALSE(Shells().empty());
  for (const std::string& shell : Shells()) {
    SCOPED_TRACE(shell);
    // If the shell went on after EXIT, the second command would create the file and the status
    // would no longer be 7.
    EXPECT_EQ(Run(shell, "EXIT 7\necho reached > \"$HOME/reached\"\n"), 7);
    EXPECT_FALSE(fs::exists(home_.path() / "reached"));
    EXPECT_EQ(Run(shell, "exit 3\n"), 3);
  }
}

TEST_F(CommandInterpreterTest, BashStillReadsTheUsersBashrcEvenOneWithAnAliasExit) {
  if (access("/bin/bash", X_OK) != 0) GTEST_SKIP() << "no bash";
  // Were this alias in force, EXIT 4 would only print its words and the shell would end at the end
  // of its input with status 0, not 4.
  home_.Write(".bashrc", "echo read > \"$HOME/bashrc-read\"\nalias EXIT='echo not leaving'\n");
  EXPECT_EQ(Run("/bin/bash", "EXIT 4\n"), 4);
  EXPECT_EQ(Home("bashrc-read"), "read\n");
}

TEST_F(CommandInterpreterTest, EnvShellsStillReadTheUsersEnvFileAndSeeTheirOwnEnvValue) {
  for (const std::string& shell : {std::string("/bin/dash"), std::string("/bin/sh")}) {
    if (access(shell.c_str(), X_OK) != 0) continue;
    SCOPED_TRACE(shell);
    const std::string userEnv = home_.Path(".shrc");
    home_.Write(".shrc", "echo read > \"$HOME/shrc-read\"\n");
    // Interactive POSIX shells read the file named by ENV when they start.
    setenv("ENV", userEnv.c_str(), 1);
    EXPECT_EQ(Run(shell, "echo \"$ENV\" > \"$HOME/env\"\nEXIT 5\n"), 5);
    EXPECT_EQ(Home("shrc-read"), "read\n");
    EXPECT_EQ(Home("env"), userEnv + "\n") << "ENV as the user set it, for shells started from it";

    unsetenv("ENV");
    // "${ENV-unset}" without a colon gives "unset" only if ENV does not exist; an empty ENV would
    // write an empty line.
    EXPECT_EQ(Run(shell, "echo \"${ENV-unset}\" > \"$HOME/env\"\nEXIT 0\n"), 0);
    EXPECT_EQ(Home("env"), "unset\n");
  }
}

TEST_F(CommandInterpreterTest, CommandsInTheShellStartWithNoSignalIgnored) {
  struct sigaction ignore {};
  struct sigaction oldPipe {};
  struct sigaction oldSize {};
  // Ignored signals, unlike handlers, stay ignored across exec, so a child would inherit these two
  // unless they are reset before the shell starts.
  ignore.sa_handler = SIG_IGN;
  sigaction(SIGPIPE, &ignore, &oldPipe);
  sigaction(SIGXFSZ, &ignore, &oldSize);
  const int status = Run("/bin/sh", "grep SigIgn /proc/self/status > \"$HOME/ignored\"\nEXIT 0\n");
  // Put back before the checks, since a failing ASSERT leaves the test at once.
  sigaction(SIGPIPE, &oldPipe, nullptr);
  sigaction(SIGXFSZ, &oldSize, nullptr);
  EXPECT_EQ(status, 0);
  // All but signals 32 and 33, which the C library keeps for itself out of reach: a test run
  // started through posix_spawn (make, ctest) finds them ignored.
  const std::string line = Home("ignored");
  ASSERT_EQ(line.rfind("SigIgn:\t", 0), 0u) << line;
  // Signal n is bit n - 1 of the mask, so 32 and 33 are bits 31 and 32. SIGPIPE, 13 on Linux,
  // would show as hex 1000.
  constexpr unsigned long long kLibraryOwn = 3ull << 31;
  // The number is hexadecimal and follows the 8 characters of "SigIgn:" and its tab.
  EXPECT_EQ(std::stoull(line.substr(8), nullptr, 16) & ~kLibraryOwn, 0u) << line;
}

TEST_F(CommandInterpreterTest, AShellThatCannotStartIsAFailureWithItsName) {
  try {
    Run("/no/such/shell", "EXIT\n");
    FAIL() << "no failure";
  } catch (const SystemError& e) {
    EXPECT_EQ(e.code(), codes::kPathNotFound);
    EXPECT_EQ(e.where(), "starting the shell /no/such/shell");
  }
  // The exception leaves Run before its own look at this directory, so it is checked here.
  EXPECT_TRUE(fs::is_empty(tmp_.path()));
}

TEST_F(CommandInterpreterTest, UserShellIsShellElseBinSh) {
  // SHELL is not among kSaved, so this test keeps and restores it itself; if it was unset, the
  // last unsetenv already leaves it so.
  const std::optional<std::string> saved = Get("SHELL");
  setenv("SHELL", "/bin/bash", 1);
  EXPECT_EQ(UserShell(), "/bin/bash");
  // An empty SHELL counts as none.
  setenv("SHELL", "", 1);
  EXPECT_EQ(UserShell(), "/bin/sh");
  unsetenv("SHELL");
  EXPECT_EQ(UserShell(), "/bin/sh");
  if (saved) setenv("SHELL", saved->c_str(), 1);
}

}  // namespace
}  // namespace songbin
