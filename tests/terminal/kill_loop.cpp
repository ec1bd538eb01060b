// The kill loop: the real program in a real terminal (a pseudo-terminal of 80 x 25), adding records
// as fast as a typist who never stops, killed with SIGKILL at a random moment, 200 times over the
// same data file. After every kill the file holds whole records only, each one typed or empty.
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
#include <string>

namespace {

namespace fs = std::filesystem;

constexpr int kRecord = 360;
constexpr int kMaxKillMs = 300;

std::string Field(const std::string& text) {
  std::string field = text.substr(0, 60);
  field.resize(60, ' ');
  return field;
}

// The record the loop types with this title, as the file must hold it.
std::string Typed(const std::string& title) {
  return Field(title) + Field("Artist") + Field("1970") + Field("Style") + Field("LP") +
         Field("9.99");
}

std::string EmptyRecord() {
  return Field("\xFE Empty") + std::string(5 * 60, ' ');
}

std::string Keys(int run) {
  std::string keys = "1\r";  // ADD from the main menu
  for (int k = 0; k < 60; ++k) {
    keys += "K" + std::to_string(run) + "-" + std::to_string(k) + "\r";
    keys += "Artist\r1970\rStyle\rLP\r9.99\r";
  }
  return keys;
}

std::string Read(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Empty if the file is sound, else what is wrong with it.
std::string Check(const std::string& file) {
  if (file.size() % kRecord != 0)
    return "a partial record: " + std::to_string(file.size()) + " bytes";
  for (std::size_t at = 0; at < file.size(); at += kRecord) {
    const std::string record = file.substr(at, kRecord);
    if (record[0] == '\xFE') continue;
    const std::string title = record.substr(0, record.find(' '));
    if (title.empty() || title[0] != 'K' || record != Typed(title))
      return "record " + std::to_string(at / kRecord + 1) +
             " is neither typed nor empty: " + record.substr(0, 40);
  }
  return {};
}

// Starts the program in a new terminal; returns its pid and the terminal's master side.
pid_t Start(const std::string& songbin, const fs::path& dir, int& master) {
  winsize size{25, 80, 0, 0};
  const pid_t pid = forkpty(&master, nullptr, nullptr, &size);
  if (pid == 0) {
    if (chdir(dir.c_str()) != 0) _exit(126);
    setenv("TERM", "xterm-256color", 1);
    execl(songbin.c_str(), songbin.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  if (pid > 0) fcntl(master, F_SETFL, fcntl(master, F_GETFL) | O_NONBLOCK);
  return pid;
}

// Types `keys` and reads the screen's output until `ms` have passed.
void TypeFor(int master, const std::string& keys, int ms) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  std::size_t sent = 0;
  char buf[8192];
  for (;;) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                          deadline - std::chrono::steady_clock::now())
                          .count();
    if (left <= 0) return;
    pollfd fd{master, static_cast<short>(POLLIN | (sent < keys.size() ? POLLOUT : 0)), 0};
    if (poll(&fd, 1, static_cast<int>(left)) <= 0) continue;
    if (fd.revents & POLLIN) {
      if (read(master, buf, sizeof buf) < 0 && errno != EAGAIN) return;
    }
    if ((fd.revents & POLLOUT) && sent < keys.size()) {
      const ssize_t n =
          write(master, keys.data() + sent, std::min<std::size_t>(64, keys.size() - sent));
      if (n > 0) sent += static_cast<std::size_t>(n);
    }
    if (fd.revents & (POLLHUP | POLLERR)) return;
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: kill_loop path/to/songbin [kills]\n");
    return 2;
  }
  const std::string songbin = fs::absolute(argv[1]).string();
  const int kills = argc > 2 ? std::atoi(argv[2]) : 200;
  const char* seedText = std::getenv("KILL_LOOP_SEED");
  const unsigned seed = seedText ? static_cast<unsigned>(std::strtoul(seedText, nullptr, 10))
                                 : static_cast<unsigned>(std::random_device{}());
  std::mt19937 random(seed);
  std::uniform_int_distribution<int> moment(0, kMaxKillMs);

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
    int master = -1;
    const pid_t pid = Start(songbin, dir, master);
    if (pid < 0) {
      fault = "cannot start songbin";
      break;
    }
    TypeFor(master, Keys(run), moment(random));
    kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
    close(master);
    if (!WIFSIGNALED(status) || WTERMSIG(status) != SIGKILL) {
      fault = "songbin ended before the kill, status " + std::to_string(status);
      break;
    }
    const std::string file = Read(data);
    fault = Check(file);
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
