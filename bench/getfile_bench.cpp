// Opening the file dialog on a large directory and typing a pattern there, on the real POSIX
// directories: each listing reads the directory once and sorts the names.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "platform/machine.h"
#include "shell/program.h"
#include "support/temp_dir.h"
#include "system/scripted/scripted_binding.h"
#include "ui/getfile.h"

namespace songbin {
namespace {

// A temporary directory of `files` files (every tenth a .DAT) as the current directory, and a
// machine on the scripted binding.
class BenchDir {
 public:
  explicit BenchDir(int files) {
    for (int i = 0; i < files; ++i)
      temp_.Write("song" + std::to_string(i) + (i % 10 == 0 ? ".dat" : ".txt"), "");
    machine_ = std::make_unique<Machine>(binding_);
    InstallMachine(machine_.get());
    ResetProgramState();
  }
  ~BenchDir() { InstallMachine(nullptr); }
  ScriptedBinding& script() { return binding_; }

 private:
  testing::TempDir temp_{"songbin-bench", testing::TempDir::Enter::kYes};
  ScriptedBinding binding_;
  std::unique_ptr<Machine> machine_;
};

void BM_GetfileOpenAndCancel(benchmark::State& state) {
  BenchDir dir(static_cast<int>(state.range(0)));
  std::string file = "MUSIC1.DAT";
  for (auto _ : state) {
    dir.script().Esc();
    Getfile(file);
  }
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_GetfileOpenAndCancel)
    ->RangeMultiplier(10)
    ->Range(100, 10000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();

void BM_GetfilePattern(benchmark::State& state) {
  BenchDir dir(static_cast<int>(state.range(0)));
  std::string file = "MUSIC1.DAT";
  for (auto _ : state) {
    dir.script().Type("*.dat").Enter().Esc();
    Getfile(file);
  }
}
BENCHMARK(BM_GetfilePattern)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace songbin
