// The share loop: two windows of the real program (pseudo-terminals of 80 x 25) adding records to
// one data file at once, round after round, while songbin-csv imports into it in a loop, some
// refused at once while a window has the file, some waiting for it. Both windows then quit. Every
// record a window stored and every row of an import that said it was done is in the file, once;
// no row of a refused import is; every record is whole, typed or imported or empty.
//
//   share_loop path/to/songbin path/to/songbin-csv [rounds]
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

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

constexpr int kRecordsPerRound = 4;
constexpr int kRowsPerImport = 3;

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

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: share_loop path/to/songbin path/to/songbin-csv [rounds]\n");
    return 2;
  }
  const std::string songbin = fs::absolute(argv[1]).string();
  const std::string csvCommand = fs::absolute(argv[2]).string();
  const int rounds = argc > 3 ? std::atoi(argv[3]) : 8;
  char pattern[] = "/tmp/songbin-share-XXXXXX";
  if (mkdtemp(pattern) == nullptr) return 2;
  const fs::path dir = pattern;
  const fs::path data = dir / "MUSIC1.DAT";
  std::ofstream(data, std::ios::binary) << Typed("S-1") << EmptyRecord() << EmptyRecord();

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

  Typist typists[2];
  pid_t pids[2];
  for (int w = 0; w < 2; ++w) pids[w] = Start(songbin, dir, typists[w].master);
  std::string fault;
  if (pids[0] < 0 || pids[1] < 0) fault = "cannot start songbin";
  for (int w = 0; w < 2 && fault.empty(); ++w) typists[w].keys = " ";  // the logo
  TypeFor({&typists[0], &typists[1]}, 1500);
  for (int round = 0; round < rounds && fault.empty(); ++round) {
    for (int w = 0; w < 2; ++w) {
      Typist& t = typists[w];
      t.keys = "1\r";  // ADD
      for (int k = 0; k < kRecordsPerRound; ++k) {
        const std::string title = "W" + std::string(1, static_cast<char>('a' + w)) +
                                  std::to_string(round) + "-" + std::to_string(k);
        t.keys += RecordKeys(title);
        std::lock_guard<std::mutex> guard(titlesLock);
        stored.insert(title);
      }
      t.keys += "\ry";  // Enter alone and "Quit Adding?": back to the main menu
      t.sent = 0;
    }
    TypeFor({&typists[0], &typists[1]}, 1200 + 150 * round);
  }
  // QUIT, "Quit?" answered Yes, a key for the exit screen: each window ends only once every key
  // before has been taken, so every record typed has been stored and said so.
  for (Typist& t : typists) {
    t.keys = "8\ry ";
    t.sent = 0;
  }
  TypeFor({&typists[0], &typists[1]}, 500);
  for (int w = 0; w < 2 && fault.empty(); ++w)
    if (!Exits(pids[w], 20000)) fault = "a window did not quit after its keys";
  stop = true;
  imports.join();
  for (Typist& t : typists) close(t.master);

  const std::string file = Read(data);
  std::map<std::string, int> found;
  if (fault.empty() && file.size() % kRecord != 0) fault = "a partial record";
  for (std::size_t at = 0; fault.empty() && at < file.size(); at += kRecord) {
    const std::string record = file.substr(at, kRecord);
    if (record[0] == '\xFE') continue;
    const std::string title = record.substr(0, record.find(' '));
    if (record != Typed(title))
      fault =
          "record " + std::to_string(at / kRecord + 1) + " is a mixture: " + record.substr(0, 40);
    ++found[title];
  }
  for (const std::string& title : stored)
    if (fault.empty() && found[title] != 1)
      fault = title + " is in the file " + std::to_string(found[title]) + " times";
  for (const std::string& title : refused)
    if (fault.empty() && found.count(title) != 0) fault = "a refused import stored " + title;
  fs::remove_all(dir);
  std::printf("share loop: %d rounds, %zu records, %d imports done, %d refused\n", rounds,
              file.size() / kRecord, importsDone, importsRefused);
  if (fault.empty() && importsDone == 0) fault = "no import got the file";
  if (!fault.empty()) {
    std::printf("FAIL: %s\n", fault.c_str());
    return 1;
  }
  return 0;
}
