// Keys typed ahead in the record browser: the real program in a pseudo-terminal of 80 x 25, a
// search with a match in each of 20 records, and 20 N's sent at once. Each N shows its button
// pressed for the pressed-look pause (80 ms) and goes on to the next match at once, so the whole
// burst ends (with "** No More Matches **") after about 20 x 80 ms, not more.
//
//   ./build/songbin_bench --benchmark_filter=TypedAheadNext
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <string>

#include "support/temp_dir.h"

namespace songbin {
namespace {

constexpr int kBurst = 20;

std::string Field(const std::string& text) {
  std::string field = text;
  field.resize(60, ' ');
  return field;
}

// The program in a terminal of its own, its output read as it comes.
class Session {
 public:
  explicit Session(const std::string& dir) {
    winsize size{25, 80, 0, 0};
    pid_ = forkpty(&master_, nullptr, nullptr, &size);
    if (pid_ == 0) {
      if (chdir(dir.c_str()) != 0) _exit(126);
      setenv("TERM", "xterm-256color", 1);
      execl(SONGBIN_BINARY, SONGBIN_BINARY, static_cast<char*>(nullptr));
      _exit(127);
    }
    if (pid_ > 0) fcntl(master_, F_SETFL, fcntl(master_, F_GETFL) | O_NONBLOCK);
  }
  ~Session() {
    if (pid_ > 0) {
      kill(pid_, SIGTERM);
      Drain("", 200);
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
    if (master_ >= 0) close(master_);
  }
  bool Started() const { return pid_ > 0; }
  void Send(const std::string& bytes) {
    if (bytes.empty()) return;
    if (write(master_, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size()))
      std::perror("typed-ahead bench: write");
  }
  // Reads the output until `text` has come (true) or `ms` have passed.
  bool Drain(const std::string& text, int ms) {
    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + std::chrono::milliseconds(ms);
    char buf[8192];
    for (;;) {
      if (!text.empty() && seen_.find(text) != std::string::npos) {
        seen_.clear();
        return true;
      }
      const auto left =
          std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
      if (left <= 0) return false;
      pollfd fd{master_, POLLIN, 0};
      if (poll(&fd, 1, static_cast<int>(left)) <= 0) continue;
      const ssize_t n = read(master_, buf, sizeof buf);
      if (n > 0) seen_.append(buf, static_cast<std::size_t>(n));
      if (n == 0 || (n < 0 && errno != EAGAIN && errno != EINTR)) return false;
    }
  }

 private:
  pid_t pid_ = -1;
  int master_ = -1;
  std::string seen_;
};

void BM_TypedAheadNext(benchmark::State& state) {
  testing::TempDir dir{"songbin-bench"};
  std::string records;
  for (int i = 1; i <= kBurst; ++i)
    records += Field("Abbey Road " + std::to_string(i)) + Field("The Beatles") + Field("1969") +
               Field("Rock") + Field("LP") + Field("1.00");
  dir.Write("MUSIC1.DAT", records);
  for (auto _ : state) {
    Session s(dir.path().string());
    if (!s.Started()) {
      state.SkipWithError("cannot start songbin in a pseudo-terminal");
      return;
    }
    // The logo, the main menu, the search menu (Title), the prompt, the first match.
    const char* const steps[][2] = {{"", "Press Any key"},
                                    {" ", "Main Menu"},
                                    {"2\r", "Select a search category"},
                                    {"1\r", "searched for"},
                                    {"Abbey\r", "Record Number"}};
    for (const auto& step : steps) {
      s.Send(step[0]);
      if (!s.Drain(step[1], 5000)) {
        state.SkipWithError((std::string("no ") + step[1] + " in the terminal").c_str());
        return;
      }
    }
    const auto start = std::chrono::steady_clock::now();
    s.Send(std::string(kBurst, 'N'));
    if (!s.Drain("No More Matches", 60000)) {
      state.SkipWithError("the search did not end");
      return;
    }
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    state.SetIterationTime(took.count());
    state.counters["ms_per_N"] = took.count() * 1000 / kBurst;
  }
}
BENCHMARK(BM_TypedAheadNext)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace songbin
