#pragma once
// Benchmarks on real POSIX files: a temporary directory holding MUSIC1.DAT, and a machine on the
// scripted binding installed for the program code to run on. The files come through the binding's
// fault hook, as in the tests, or straight from the POSIX file layer with its read-ahead block, as
// on the terminal.
#include <fcntl.h>
#include <unistd.h>

#include <memory>
#include <string>

#include "datafile/data_file.h"
#include "platform/machine.h"
#include "shell/program.h"
#include "support/record_bytes.h"
#include "support/temp_dir.h"
#include "system/posix.h"
#include "system/scripted/scripted_binding.h"

namespace songbin {

// Where the program's files come from: the scripted binding's (every call counted by its fault
// hook), or the real program's, the POSIX files beneath no hook.
enum class BenchFiles { kScripted, kPosix };

// The scripted binding with the terminal's files.
class PosixFilesBinding final : public ScriptedBinding {
 public:
  FileSystem& Files() override { return *files_; }

 private:
  std::unique_ptr<FileSystem> files_ = MakePosixFileSystem();
};

inline constexpr int kFullFile = 32000;

// How long each benchmark of the data file runs untimed first, so that the file's pages, the
// allocator and the branch predictors are in the same state whatever ran before in the process.
inline constexpr double kWarmUpSeconds = 0.3;

// A temporary directory holding MUSIC1.DAT with `records` full records, as the current directory,
// and a machine on the scripted binding. The file is written and synced before any timing starts,
// so no benchmark pays for the write-back of the one before it.
class BenchFile {
 public:
  explicit BenchFile(int records, BenchFiles files = BenchFiles::kScripted)
      : binding_(files == BenchFiles::kPosix ? std::make_unique<PosixFilesBinding>()
                                             : std::make_unique<ScriptedBinding>()) {
    temp_.Write("MUSIC1.DAT", testing::RecordsBytes(records));
    Sync(temp_.Path("MUSIC1.DAT"));
    machine_ = std::make_unique<Machine>(*binding_);
    InstallMachine(machine_.get());
    ResetProgramState();
  }
  ~BenchFile() {
    CloseDataFile();
    InstallMachine(nullptr);
  }
  ScriptedBinding& script() { return *binding_; }
  const testing::TempDir& dir() const { return temp_; }

 private:
  static void Sync(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
  }

  testing::TempDir temp_{"songbin-bench", testing::TempDir::Enter::kYes};
  std::unique_ptr<ScriptedBinding> binding_;
  std::unique_ptr<Machine> machine_;
};

}  // namespace songbin
