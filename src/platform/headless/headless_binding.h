#pragma once
// The binding of a command without a terminal: no screen to present, no keys or mouse, no
// printer, no sound; the clock is the steady one and the files are the ones it is given. The
// data file layer runs on it unchanged, so a command that works on records follows the same
// rules as the program.
#include <memory>

#include "platform/binding.h"
#include "platform/directories.h"

namespace songbin {

class HeadlessBinding final : public Binding {
 public:
  explicit HeadlessBinding(FileSystem& files) : files_(files) {}

  void Present(const TextScreen&, bool) override {}
  std::optional<InputEvent> NextEvent(int) override { return std::nullopt; }
  bool ServiceDue() override { return false; }
  bool PointerPresent() override { return false; }
  std::int64_t MonotonicMs() override;
  LocalTime Now() override;
  void Sleep(int) override {}
  void Tone(int, double) override {}
  void Bell() override {}
  // There is no printer: every job meets a device that is not there.
  std::unique_ptr<PrinterSink> OpenPrinter(const std::string& device) override;
  FileSystem& Files() override { return files_; }
  // The real directories, though a command has no file dialog to list them.
  Directories& Dirs() override;
  std::string CurrentDirectory() override;
  // A command stays where it was started and runs no interpreter.
  std::string DriveOf(const std::string&) override { return "/"; }
  void ChangeDirectory(const std::string&) override {}
  std::string UserShell() override { return kStandInShell; }
  void RunCommandInterpreter(const std::string& shell) override;

 private:
  FileSystem& files_;
  std::unique_ptr<Directories> dirs_;
};

}  // namespace songbin
