#pragma once
// Benchmarks on real POSIX files: a temporary directory holding MUSIC1.DAT, and a machine on the
// scripted binding installed for the program code to run on.
#include <memory>
#include <string>

#include "datafile/data_file.h"
#include "platform/machine.h"
#include "platform/scripted/scripted_binding.h"
#include "shell/program.h"
#include "support/record_bytes.h"
#include "support/temp_dir.h"

namespace songbin {

inline constexpr int kFullFile = 32000;

// A temporary directory holding MUSIC1.DAT with `records` full records, as the current directory,
// and a machine on the scripted binding.
class BenchFile {
 public:
  explicit BenchFile(int records) {
    temp_.Write("MUSIC1.DAT", testing::RecordsBytes(records));
    machine_ = std::make_unique<Machine>(binding_);
    InstallMachine(machine_.get());
    ResetProgramState();
  }
  ~BenchFile() {
    CloseDataFile();
    InstallMachine(nullptr);
  }
  ScriptedBinding& script() { return binding_; }
  const testing::TempDir& dir() const { return temp_; }

 private:
  testing::TempDir temp_{"songbin-bench", testing::TempDir::Enter::kYes};
  ScriptedBinding binding_;
  std::unique_ptr<Machine> machine_;
};

}  // namespace songbin
