#pragma once
// A command run as a whole process, as a user starts it, for the benchmarks that set songbin-csv
// beside another program doing the same work.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <string>
#include <vector>

namespace songbin {

// Runs `argv` as a process of its own, its output thrown away, and waits for it: the time it
// took, in milliseconds, or a negative number when it could not start or failed.
inline double TimedProcess(const std::vector<std::string>& argv) {
  std::vector<char*> args;
  for (const std::string& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
  args.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  const auto start = std::chrono::steady_clock::now();
  pid_t pid = -1;
  const int failed = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (failed != 0) return -1;
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  const auto end = std::chrono::steady_clock::now();
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1;
  return std::chrono::duration<double, std::milli>(end - start).count();
}

// One of two commands a benchmark sets beside each other: its name in the counters, its argv, and
// what to say when it fails.
struct TimedCommand {
  std::string name;
  std::vector<std::string> argv;
  std::string failure;
};

// Runs `ours` then `theirs` in each iteration, each a whole process started the same way; the
// iteration's time is both together. `before` runs untimed ahead of each pair; `check` runs after
// it and gives what is wrong with ours' work ("" when nothing). The counters are each one's mean
// time (NAME_ms) and the ratio of ours to theirs (below 1: ours is the faster). A failure ends
// the benchmark with its message. Returns ours' mean time, in milliseconds.
template <typename Before, typename Check>
double TimeAgainst(benchmark::State& state, const TimedCommand& ours, const TimedCommand& theirs,
                   Before&& before, Check&& check) {
  double oursMs = 0;
  double theirsMs = 0;
  for (auto _ : state) {
    before();
    const double a = TimedProcess(ours.argv);
    const double b = TimedProcess(theirs.argv);
    if (a < 0 || b < 0) {
      state.SkipWithError((a < 0 ? ours.failure : theirs.failure).c_str());
      return -1;
    }
    if (const std::string wrong = check(); !wrong.empty()) {
      state.SkipWithError(wrong.c_str());
      return -1;
    }
    oursMs += a;
    theirsMs += b;
    state.SetIterationTime((a + b) / 1000);
  }
  const auto runs = static_cast<double>(state.iterations());
  oursMs /= runs;
  theirsMs /= runs;
  state.counters[ours.name + "_ms"] = oursMs;
  state.counters[theirs.name + "_ms"] = theirsMs;
  state.counters["ratio"] = oursMs / theirsMs;
  return oursMs;
}

}  // namespace songbin
