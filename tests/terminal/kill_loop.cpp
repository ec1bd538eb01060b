// The kill loop, with SIGKILL at random moments, over one data file reached through a symbolic
// link of the user's own (the one rule follows it).
//
// Windows: the real program in two real terminals (pseudo-terminals of 80 x 25), both adding
// records as fast as a typist who never stops, killed once past the logo. Window a runs with the
// write-cutting shim, so that its first store whose write spans a page boundary is cut short there
// and killed, as the kernel leaves a write that SIGKILL interrupts between pages. After every kill
// the file holds records each one typed (and no record twice: the windows never took one slot) or
// empty, and at most a partial last record that is empty (all a store killed in its write may
// leave, which the next store fills); the killed windows hold no lock on it; nothing is left
// beside it.
//
// Imports: songbin-csv importing a few rows through the link, killed at a random moment of its
// run. After every kill the file is the old one or the old one with the rows, whole either way,
// the link is still the link, and no lock is held; a temporary the kill left is gone after the
// next import, and none is left at the end.
//
//   kill_loop path/to/songbin path/to/songbin-csv path/to/cut_write_shim.so [kills]
//   (kills for each; KILL_LOOP_SEED=n repeats a run)
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "pty_program.h"
#include "storage/file_lock.h"

namespace {

using namespace pty_program;

// The logo's banner runs for about a second before the first key is taken; the kills fall in the
// adding that follows.
constexpr int kLogoMs = 600;
constexpr int kMaxKillMs = 800;
constexpr int kRowsPerImport = 3;

std::string Keys(const std::string& window) {
  std::string keys = "1\r";  // ADD from the main menu
  for (int k = 0; k < 60; ++k) keys += RecordKeys("K" + window + "-" + std::to_string(k));
  return keys;
}

// Empty if no lock is left on the data file.
std::string LocksLeft(const fs::path& data) {
  const int fd = open(data.c_str(), O_RDWR);
  std::string left;
  for (const auto byte : {songbin::LockByte::kUse, songbin::LockByte::kStore})
    if (songbin::TryLockDescriptor(fd, byte, songbin::LockMode::kExclusive) != 0)
      left = "a killed program left a lock on the data file";
  close(fd);
  return left;
}

// The names in `dir` other than those expected there.
std::vector<std::string> Litter(const fs::path& dir, const std::set<std::string>& expected) {
  std::vector<std::string> litter;
  for (const auto& entry : fs::directory_iterator(dir)) {
    const std::string name = entry.path().filename().string();
    if (expected.count(name) == 0) litter.push_back(name);
  }
  return litter;
}

// Empty if the windows' file is sound, else what is wrong with it.
std::string Check(const std::string& file) {
  std::set<std::string> titles;
  for (std::size_t at = 0; at < file.size(); at += kRecord) {
    const std::string record = file.substr(at, kRecord);
    if (record[0] == '\xFE') continue;
    if (record.size() < kRecord)
      return "a partial record that is not empty: " + std::to_string(file.size()) + " bytes";
    const std::string title = record.substr(0, record.find(' '));
    if (title.empty() || title[0] != 'K' || record != Typed(title))
      return "record " + std::to_string(at / kRecord + 1) +
             " is neither typed nor empty: " + record.substr(0, 40);
    if (!titles.insert(title).second) return title + " is stored twice";
  }
  return {};
}

// Two windows on the file, `kills` times over. Empty if every kill left it sound.
std::string KillWindows(const std::string& songbin, const std::string& shim, const fs::path& dir,
                        const fs::path& data, int kills, std::mt19937& random) {
  std::uniform_int_distribution<int> moment(kLogoMs, kLogoMs + kMaxKillMs);
  std::size_t grew = 0, cut = 0, partial = 0;
  std::string fault;
  // In a sanitized build the shim is loaded before the sanitizer's runtime: let it be.
  const char* sanitizer = std::getenv("ASAN_OPTIONS");
  const std::string options = sanitizer != nullptr && *sanitizer != '\0'
                                  ? std::string(sanitizer) + ":verify_asan_link_order=0"
                                  : std::string("verify_asan_link_order=0");
  setenv("ASAN_OPTIONS", options.c_str(), 1);
  for (int run = 0; run < kills && fault.empty(); ++run) {
    const std::size_t before = fs::file_size(data);
    Typist typists[2];
    pid_t pids[2];
    for (int w = 0; w < 2; ++w) {
      if (w == 0) setenv("LD_PRELOAD", shim.c_str(), 1), setenv("SONGBIN_CUT_WRITE", "1", 1);
      pids[w] = Start(songbin, dir, typists[w].master);
      unsetenv("LD_PRELOAD");
      unsetenv("SONGBIN_CUT_WRITE");
      typists[w].keys = Keys(std::to_string(run) + (w == 0 ? "a" : "b"));
    }
    if (pids[0] < 0 || pids[1] < 0) return "cannot start songbin";
    TypeFor({&typists[0], &typists[1]}, moment(random));
    for (int w = 0; w < 2; ++w) {
      int status = 0;
      // Window a has ended by itself when a store of its was cut short.
      const bool ended = waitpid(pids[w], &status, WNOHANG) == pids[w];
      if (!ended) {
        kill(pids[w], SIGKILL);
        waitpid(pids[w], &status, 0);
      }
      close(typists[w].master);
      if (!WIFSIGNALED(status) || WTERMSIG(status) != SIGKILL)
        fault = "songbin ended before the kill, status " + std::to_string(status);
      cut += ended && fault.empty();
    }
    if (!fault.empty()) break;
    const std::string file = Read(data);
    fault = Check(file);
    if (fault.empty()) fault = LocksLeft(data);
    for (const auto& [at, expected] :
         {std::pair<fs::path, std::string>{dir, "store"}, {dir / "store", "MUSIC1.DAT"}})
      for (const std::string& name : Litter(at, {"MUSIC1.DAT", expected}))
        if (fault.empty()) fault = "left beside the file: " + name;
    if (!fault.empty()) fault = "after kill " + std::to_string(run + 1) + ": " + fault;
    grew += file.size() > before;
    partial += file.size() % kRecord != 0;
  }
  std::printf(
      "kill loop, windows: %d kills of two windows, %zu records in the file, it grew after %zu "
      "kills; %zu stores cut short at a page boundary and killed, %zu kills left an empty "
      "partial last record\n",
      kills, fs::file_size(data) / kRecord, grew, cut, partial);
  return fault;
}

// Runs songbin-csv import in `dir`, killed after `us` microseconds (never, when negative); whether
// it ended by itself with success.
bool Import(const std::string& csvCommand, const fs::path& dir, int us) {
  const pid_t pid = fork();
  if (pid == 0) {
    if (chdir(dir.c_str()) != 0) _exit(126);
    const int devNull = open("/dev/null", O_WRONLY);
    dup2(devNull, STDOUT_FILENO);
    dup2(devNull, STDERR_FILENO);
    execl(csvCommand.c_str(), csvCommand.c_str(), "import", "--quiet", "in.csv", "MUSIC1.DAT",
          static_cast<char*>(nullptr));
    _exit(127);
  }
  if (us >= 0) {
    std::this_thread::sleep_for(std::chrono::microseconds(us));
    kill(pid, SIGKILL);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// An import killed at a random moment of its run, `kills` times over. Empty if every kill left
// the file whole, old or new.
std::string KillImports(const std::string& csvCommand, const fs::path& dir, const fs::path& data,
                        int kills, std::mt19937& random) {
  int serial = 0;
  // The rows of the next import, written to in.csv; the records they add to a file with no
  // empty record.
  auto nextRows = [&] {
    std::ofstream out(dir / "in.csv");
    out << "Title,Artist,Release Year,Style,Format,Value\n";
    std::string records;
    for (int j = 0; j < kRowsPerImport; ++j, ++serial) {
      const std::string title = "I" + std::to_string(serial);
      out << title << ",Artist,1970,Style,LP,9.99\n";
      records += Typed(title);
    }
    return records;
  };
  const fs::path store = fs::canonical(data).parent_path();
  auto litter = [&] {
    std::vector<std::string> names = Litter(dir, {"MUSIC1.DAT", "in.csv", "store"});
    for (const std::string& name : Litter(store, {"MUSIC1.DAT"})) names.push_back(name);
    return names;
  };
  // How long an import takes here and now: the kills fall within that, and a little past it.
  std::vector<long> took;
  for (int i = 0; i < 5; ++i) {
    nextRows();
    const auto start = std::chrono::steady_clock::now();
    if (!Import(csvCommand, dir, -1)) return "an import failed";
    took.push_back(static_cast<long>(std::chrono::duration_cast<std::chrono::microseconds>(
                                         std::chrono::steady_clock::now() - start)
                                         .count()));
  }
  std::sort(took.begin(), took.end());
  std::uniform_int_distribution<long> moment(0, took[2] * 5 / 4);
  std::size_t old = 0, renewed = 0, littered = 0;
  std::string fault;
  for (int run = 0; run < kills && fault.empty(); ++run) {
    const std::string before = Read(data);
    const std::string added = nextRows();
    Import(csvCommand, dir, static_cast<int>(moment(random)));
    const std::string after = Read(data);
    old += after == before;
    renewed += after == before + added;
    if (after != before && after != before + added)
      fault = "the file is neither the old one nor the new one: " + std::to_string(after.size()) +
              " bytes";
    if (fault.empty() && !fs::is_symlink(dir / "MUSIC1.DAT")) fault = "the link was replaced";
    if (fault.empty()) fault = LocksLeft(data);
    // A temporary the kill left (linked in, not yet renamed) is the next command's to remove.
    littered += !litter().empty();
    if (!fault.empty()) fault = "after kill " + std::to_string(run + 1) + ": " + fault;
  }
  if (fault.empty()) {
    nextRows();
    if (!Import(csvCommand, dir, -1)) fault = "the import after the kills failed";
  }
  const std::vector<std::string> left = litter();
  if (fault.empty() && !left.empty()) fault = "left beside the file: " + left.front();
  std::printf(
      "kill loop, imports: %d kills (median import %ld us), %zu left the old file whole, %zu the "
      "new one; %zu left a temporary, %zu left after the next import\n",
      kills, took[2], old, renewed, littered, left.size());
  return fault;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4) {
    std::fprintf(stderr,
                 "usage: kill_loop path/to/songbin path/to/songbin-csv path/to/cut_write_shim.so "
                 "[kills]\n");
    return 2;
  }
  const std::string songbin = fs::absolute(argv[1]).string();
  const std::string csvCommand = fs::absolute(argv[2]).string();
  const std::string shim = fs::absolute(argv[3]).string();
  const int kills = argc > 4 ? std::atoi(argv[4]) : 60;
  const char* seedText = std::getenv("KILL_LOOP_SEED");
  const unsigned seed = seedText ? static_cast<unsigned>(std::strtoul(seedText, nullptr, 10))
                                 : static_cast<unsigned>(std::random_device{}());
  std::mt19937 random(seed);
  std::printf("kill loop (seed %u)\n", seed);
  std::string fault;
  for (const bool windows : {true, false}) {
    char pattern[] = "/tmp/songbin-kill-XXXXXX";
    if (mkdtemp(pattern) == nullptr) return 2;
    const fs::path dir = pattern;
    const fs::path data = dir / "MUSIC1.DAT";
    const fs::path target = dir / "store" / "MUSIC1.DAT";
    fs::create_directory(dir / "store");
    fs::create_symlink("store/MUSIC1.DAT", data);
    // Two typed records, and for the windows two removed ones: additions fill the gaps first.
    std::ofstream(target, std::ios::binary) << Typed("K-1") << (windows ? EmptyRecord() : "")
                                            << Typed("K-2") << (windows ? EmptyRecord() : "");
    fault = windows ? KillWindows(songbin, shim, dir, data, kills, random)
                    : KillImports(csvCommand, dir, data, kills, random);
    fs::remove_all(dir);
    if (!fault.empty()) break;
  }
  if (!fault.empty()) {
    std::printf("FAIL: %s\n", fault.c_str());
    return 1;
  }
  return 0;
}
