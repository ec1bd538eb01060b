// The search's scan of a whole data file with no match, headless on the scripted binding, from
// the search text to the end-of-search screen, on the binding's files and on the POSIX files the
// terminal uses; and, for comparison in the same run, grep counting the same text, case-blind, in
// the same records written as lines of text.
//
//   ./build/songbin_bench --benchmark_filter='Search|Grep'
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <fstream>
#include <string>
#include <vector>

#include "bench_file.h"
#include "records/search_database.h"

extern char** environ;

namespace songbin {
namespace {

constexpr const char* kNoMatch = "zzzz";

void SearchScan(benchmark::State& state, BenchFiles files) {
  const int records = static_cast<int>(state.range(0));
  BenchFile file(records, files);
  for (auto _ : state) {
    // The menu's Title, the search text, and the key that closes the end-of-search screen.
    file.script().Type("1").Enter().Type(kNoMatch).Enter().Key("x");
    SearchDatabase();
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(records) * kRecordLength);
}

// On the scripted binding's files, every call through its fault hook.
void BM_SearchScan(benchmark::State& state) {
  SearchScan(state, BenchFiles::kScripted);
}
BENCHMARK(BM_SearchScan)
    ->Arg(kFullFile)
    ->MinWarmUpTime(kWarmUpSeconds)
    ->Unit(benchmark::kMillisecond);

// On the files the program uses in a terminal: the POSIX files and their read-ahead block.
void BM_SearchScanPosixFiles(benchmark::State& state) {
  SearchScan(state, BenchFiles::kPosix);
}
BENCHMARK(BM_SearchScanPosixFiles)
    ->Arg(kFullFile)
    ->MinWarmUpTime(kWarmUpSeconds)
    ->Unit(benchmark::kMillisecond);

void BM_GrepCountIgnoreCase(benchmark::State& state) {
  const int records = static_cast<int>(state.range(0));
  testing::TempDir dir("songbin-bench");
  const std::string bytes = testing::RecordsBytes(records);
  const std::string path = dir.Path("records.txt");
  {
    std::ofstream out(path, std::ios::binary);
    for (int n = 0; n < records; ++n)
      out << bytes.substr(static_cast<std::size_t>(n) * kRecordLength, kRecordLength) << '\n';
  }
  std::string quiet = "/dev/null";
  std::vector<std::string> args = {"grep", "-c", "-i", kNoMatch, path};
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, quiet.c_str(), O_WRONLY, 0);
  for (auto _ : state) {
    pid_t pid = 0;
    if (posix_spawnp(&pid, "grep", &actions, nullptr, argv.data(), environ) != 0) {
      state.SkipWithError("grep cannot be started");
      break;
    }
    int status = 0;
    waitpid(pid, &status, 0);
  }
  posix_spawn_file_actions_destroy(&actions);
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(records) * kRecordLength);
}
BENCHMARK(BM_GrepCountIgnoreCase)->Arg(kFullFile)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace songbin
