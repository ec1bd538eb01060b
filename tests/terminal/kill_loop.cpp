// The kill loop: the real program in two real terminals (pseudo-terminals of 80 x 25) on one data
// file, both windows adding records as fast as a typist who never stops, killed with SIGKILL at a
// random moment once past the logo, 60 times over the same data file. After every kill the file
// holds whole records only, each one typed (and no record twice: the windows never took one slot)
// or empty, and the killed windows hold no lock on it.
//
//   kill_loop path/to/songbin [kills]     (KILL_LOOP_SEED=n repeats a run)
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <set>
#include <string>

#include "pty_program.h"
#include "storage/file_lock.h"

namespace {

using namespace pty_program;

// The logo's banner runs for about a second before the first key is taken; the kills fall in the
// adding that follows.
constexpr int kLogoMs = 600;
constexpr int kMaxKillMs = 800;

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
      left = "a killed window left a lock on the data file";
  close(fd);
  return left;
}

// Empty if the file is sound, else what is wrong with it.
std::string Check(const std::string& file) {
  if (file.size() % kRecord != 0)
    return "a partial record: " + std::to_string(file.size()) + " bytes";
  std::set<std::string> titles;
  for (std::size_t at = 0; at < file.size(); at += kRecord) {
    const std::string record = file.substr(at, kRecord);
    if (record[0] == '\xFE') continue;
    const std::string title = record.substr(0, record.find(' '));
    if (title.empty() || title[0] != 'K' || record != Typed(title))
      return "record " + std::to_string(at / kRecord + 1) +
             " is neither typed nor empty: " + record.substr(0, 40);
    if (!titles.insert(title).second) return title + " is stored twice";
  }
  return {};
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: kill_loop path/to/songbin [kills]\n");
    return 2;
  }
  const std::string songbin = fs::absolute(argv[1]).string();
  const int kills = argc > 2 ? std::atoi(argv[2]) : 60;
  const char* seedText = std::getenv("KILL_LOOP_SEED");
  const unsigned seed = seedText ? static_cast<unsigned>(std::strtoul(seedText, nullptr, 10))
                                 : static_cast<unsigned>(std::random_device{}());
  std::mt19937 random(seed);
  std::uniform_int_distribution<int> moment(kLogoMs, kLogoMs + kMaxKillMs);

  char pattern[] = "/tmp/songbin-kill-XXXXXX";
  if (mkdtemp(pattern) == nullptr) return 2;
  const fs::path dir = pattern;
  const fs::path data = dir / "MUSIC1.DAT";
  // Two typed records and two removed ones to start with: additions fill the gaps first.
  std::ofstream(data, std::ios::binary)
      << Typed("K-1") << EmptyRecord() << Typed("K-2") << EmptyRecord();

  std::size_t records = 0, grew = 0;
  std::string fault;
  for (int run = 0; run < kills && fault.empty(); ++run) {
    const std::size_t before = fs::file_size(data);
    Typist typists[2];
    pid_t pids[2];
    for (int w = 0; w < 2; ++w) {
      pids[w] = Start(songbin, dir, typists[w].master);
      typists[w].keys = Keys(std::to_string(run) + (w == 0 ? "a" : "b"));
    }
    if (pids[0] < 0 || pids[1] < 0) {
      fault = "cannot start songbin";
      break;
    }
    TypeFor({&typists[0], &typists[1]}, moment(random));
    for (int w = 0; w < 2; ++w) {
      kill(pids[w], SIGKILL);
      int status = 0;
      waitpid(pids[w], &status, 0);
      close(typists[w].master);
      if (!WIFSIGNALED(status) || WTERMSIG(status) != SIGKILL)
        fault = "songbin ended before the kill, status " + std::to_string(status);
    }
    if (!fault.empty()) break;
    const std::string file = Read(data);
    fault = Check(file);
    if (fault.empty()) fault = LocksLeft(data);
    if (!fault.empty()) fault = "after kill " + std::to_string(run + 1) + ": " + fault;
    records = file.size() / kRecord;
    if (file.size() > before) ++grew;
  }
  fs::remove_all(dir);
  std::printf("kill loop (seed %u): %d kills, %zu records in the file, it grew after %zu kills\n",
              seed, kills, records, grew);
  if (!fault.empty()) {
    std::printf("FAIL: %s\n", fault.c_str());
    return 1;
  }
  return 0;
}
