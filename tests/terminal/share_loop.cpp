// The share loop: windows of the real program (pseudo-terminals of 80 x 25) adding records to one
// data file at once, round after round, while songbin-csv imports into it in a loop, some refused
// at once while a window has the file, some waiting for it. The file is reached through a symbolic
// link of the user's own, which the one rule follows and an import leaves in place. Each window
// types a record, waits to see it in the file, then types the next, as a typist who looks up at
// the count; between rounds every window leaves ADD for a moment, so the imports that wait get
// the file. Then the windows quit. Every record typed and every row of an import that said it was
// done is in the file, once; no row of a refused import is; every record is whole, typed or
// imported or empty.
//
// The store wait is the time from a record's last Enter to the record in the file (found by
// reading the file every few milliseconds): the program's key reading, its wait for the lock,
// the free-slot scan and the write.
//
//   share_loop path/to/songbin path/to/songbin-csv [rounds [windows]]
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "pty_program.h"

namespace {

using namespace pty_program;
using Clock = std::chrono::steady_clock;

constexpr int kRecordsPerRound = 4;
constexpr int kRowsPerImport = 3;
// How long a record may take to reach the file before the loop calls it lost.
constexpr int kStoreDeadlineMs = 30000;
// How long every window stays out of ADD between rounds.
constexpr int kBetweenRoundsMs = 300;

// Runs one import; its exit status.
int RunImport(const std::string& csvCommand, const fs::path& dir, const fs::path& csv,
              const char* wait) {
  const pid_t pid = fork();
  if (pid == 0) {
    if (chdir(dir.c_str()) != 0) _exit(126);
    const int devNull = open("/dev/null", O_WRONLY);
    dup2(devNull, STDERR_FILENO);
    execl(csvCommand.c_str(), csvCommand.c_str(), "import", "--wait", wait, csv.c_str(),
          "MUSIC1.DAT", static_cast<char*>(nullptr));
    _exit(127);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128;
}

// Whether a program ends by itself within `ms`.
bool Exits(pid_t pid, int ms) {
  for (int waited = 0; waited < ms; waited += 50) {
    int status = 0;
    if (waitpid(pid, &status, WNOHANG) == pid) return WIFEXITED(status) && WEXITSTATUS(status) == 0;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  kill(pid, SIGKILL);
  waitpid(pid, nullptr, 0);
  return false;
}

// Whether the file holds the record typed with this title.
bool Holds(const std::string& file, const std::string& record) {
  for (std::size_t at = file.find(record); at != std::string::npos; at = file.find(record, at + 1))
    if (at % kRecord == 0) return true;
  return false;
}

// Types `keys` into a terminal now, all of them (a record's keys fit in its input buffer).
void Send(int master, const std::string& keys) {
  for (std::size_t sent = 0; sent < keys.size();) {
    const ssize_t n = write(master, keys.data() + sent, keys.size() - sent);
    if (n > 0) {
      sent += static_cast<std::size_t>(n);
    } else {
      pollfd out{master, POLLOUT, 0};
      if (poll(&out, 1, 1000) <= 0 || (out.revents & (POLLHUP | POLLERR))) return;
    }
  }
}

// One window's round: the records it types one by one, each once the one before is in the file.
struct Round {
  std::vector<std::string> titles;
  std::size_t next = 0;    // the record awaited
  Clock::time_point sent;  // when its last key went
  bool done = false;
};

// One round of every window; the store waits in milliseconds go to `waits`. Empty, or the fault.
std::string TypeRound(std::vector<Typist>& typists, std::vector<Round>& rounds,
                      const fs::path& data, std::vector<double>& waits) {
  std::vector<Typist*> all;
  for (std::size_t w = 0; w < typists.size(); ++w) {
    Send(typists[w].master, "1\r" + RecordKeys(rounds[w].titles[0]));  // ADD, the first record
    rounds[w].sent = Clock::now();
    all.push_back(&typists[w]);
  }
  const auto deadline = Clock::now() + std::chrono::milliseconds(kStoreDeadlineMs);
  for (;;) {
    TypeFor(all, 2);  // the screens' output read
    const std::string file = Read(data);
    const auto now = Clock::now();
    bool allDone = true;
    for (std::size_t w = 0; w < typists.size(); ++w) {
      Round& r = rounds[w];
      if (r.done) continue;
      allDone = false;
      if (!Holds(file, Typed(r.titles[r.next]))) continue;
      waits.push_back(std::chrono::duration<double, std::milli>(now - r.sent).count());
      if (++r.next < r.titles.size()) {
        Send(typists[w].master, RecordKeys(r.titles[r.next]));
        r.sent = Clock::now();
      } else {
        Send(typists[w].master, "\ry");  // Enter alone and "Quit Adding?": back to the main menu
        r.done = true;
      }
    }
    if (allDone) return {};
    if (now > deadline) return "a record typed was not in the file after 30 s";
  }
}

double Percentile(std::vector<double> values, double p) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  return values[static_cast<std::size_t>(p * static_cast<double>(values.size() - 1))];
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr,
                 "usage: share_loop path/to/songbin path/to/songbin-csv [rounds [windows]]\n");
    return 2;
  }
  const std::string songbin = fs::absolute(argv[1]).string();
  const std::string csvCommand = fs::absolute(argv[2]).string();
  const int rounds = argc > 3 ? std::atoi(argv[3]) : 8;
  const int windows = argc > 4 ? std::atoi(argv[4]) : 4;
  char pattern[] = "/tmp/songbin-share-XXXXXX";
  if (mkdtemp(pattern) == nullptr) return 2;
  const fs::path dir = pattern;
  const fs::path data = dir / "MUSIC1.DAT";
  fs::create_directory(dir / "store");
  fs::create_symlink("store/MUSIC1.DAT", data);
  std::ofstream(dir / "store" / "MUSIC1.DAT", std::ios::binary)
      << Typed("S-1") << EmptyRecord() << EmptyRecord();

  // Titles that must be in the file, and titles that must not.
  std::set<std::string> stored = {"S-1"}, refused;
  std::mutex titlesLock;
  std::atomic<bool> stop{false};
  int importsDone = 0, importsRefused = 0;
  std::thread imports([&] {
    for (int i = 0; !stop; ++i) {
      const fs::path csv = dir / ("in" + std::to_string(i) + ".csv");
      std::vector<std::string> titles;
      {
        std::ofstream out(csv);
        out << "Title,Artist,Release Year,Style,Format,Value\n";
        for (int j = 0; j < kRowsPerImport; ++j) {
          titles.push_back("I" + std::to_string(i) + "-" + std::to_string(j));
          out << titles.back() << ",Artist,1970,Style,LP,9.99\n";
        }
      }
      const int status = RunImport(csvCommand, dir, csv, i % 2 == 0 ? "0" : "3");
      std::lock_guard<std::mutex> guard(titlesLock);
      (status == 0 ? stored : refused).insert(titles.begin(), titles.end());
      ++(status == 0 ? importsDone : importsRefused);
      fs::remove(csv);
      std::this_thread::sleep_for(std::chrono::milliseconds(40));
    }
  });

  std::vector<Typist> typists(static_cast<std::size_t>(windows));
  std::vector<pid_t> pids;
  std::vector<Typist*> all;
  std::string fault;
  for (Typist& t : typists) {
    pids.push_back(Start(songbin, dir, t.master));
    if (pids.back() < 0) fault = "cannot start songbin";
    t.keys = " ";  // the logo
    all.push_back(&t);
  }
  TypeFor(all, 1500);
  std::vector<double> waits;
  int typed = 0;
  const auto started = Clock::now();
  for (int round = 0; round < rounds && fault.empty(); ++round) {
    std::vector<Round> work(typists.size());
    for (std::size_t w = 0; w < work.size(); ++w)
      for (int k = 0; k < kRecordsPerRound; ++k) {
        work[w].titles.push_back("W" + std::to_string(w) + "-" + std::to_string(round) + "-" +
                                 std::to_string(k));
        std::lock_guard<std::mutex> guard(titlesLock);
        stored.insert(work[w].titles.back());
        ++typed;
      }
    fault = TypeRound(typists, work, data, waits);
    TypeFor(all, kBetweenRoundsMs);
  }
  const double seconds = std::chrono::duration<double>(Clock::now() - started).count();
  // QUIT, "Quit?" answered Yes, a key for the exit screen: each window ends only once every key
  // before has been taken.
  for (Typist& t : typists) {
    t.keys += "8\ry ";
  }
  TypeFor(all, 500);
  for (std::size_t w = 0; w < pids.size() && fault.empty(); ++w)
    if (!Exits(pids[w], 20000)) fault = "a window did not quit after its keys";
  stop = true;
  imports.join();
  for (Typist& t : typists) close(t.master);

  const std::string file = Read(data);
  std::map<std::string, int> found;
  int mixed = 0;
  if (fault.empty() && file.size() % kRecord != 0) fault = "a partial record";
  for (std::size_t at = 0; at + kRecord <= file.size(); at += kRecord) {
    const std::string record = file.substr(at, kRecord);
    if (record[0] == '\xFE') continue;
    const std::string title = record.substr(0, record.find(' '));
    if (record != Typed(title)) {
      ++mixed;
      if (fault.empty())
        fault =
            "record " + std::to_string(at / kRecord + 1) + " is a mixture: " + record.substr(0, 40);
    }
    ++found[title];
  }
  int lost = 0, typedStored = 0;
  for (const std::string& title : stored) {
    typedStored += title[0] == 'W' && found[title] == 1;
    if (found[title] == 1) continue;
    lost += found[title] == 0;
    if (fault.empty()) fault = title + " is in the file " + std::to_string(found[title]) + " times";
  }
  for (const std::string& title : refused)
    if (fault.empty() && found.count(title) != 0) fault = "a refused import stored " + title;
  if (fault.empty() && !fs::is_symlink(data)) fault = "the link was replaced";
  fs::remove_all(dir);
  std::printf(
      "share loop: %d windows, %d rounds in %.0f s; %d records typed, %d stored once, %d lost, "
      "%d mixed (%zu records in the file); store wait median %.0f ms, 99th percentile %.0f ms, "
      "worst %.0f ms; %d "
      "imports done, %d refused\n",
      windows, rounds, seconds, typed, typedStored, lost, mixed, file.size() / kRecord,
      Percentile(waits, 0.5), Percentile(waits, 0.99), Percentile(waits, 1.0), importsDone,
      importsRefused);
  if (fault.empty() && importsDone == 0) fault = "no import got the file";
  if (!fault.empty()) {
    std::printf("FAIL: %s\n", fault.c_str());
    return 1;
  }
  return 0;
}
