#pragma once
// What a binding provides beneath the PC model: the terminal (screen, keys, mouse), the clock,
// the speaker, the printer, files and the command interpreter. The terminal binding and the
// scripted (test) binding implement it; nothing above platform/ knows which one runs.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/directories.h"
#include "platform/screen.h"
#include "storage/files.h"

namespace songbin {

struct InputEvent {
  enum class Kind { kKey, kMouse };
  Kind kind = Kind::kKey;
  std::string key;  // kKey: one character, or character 0 and a scan code
  int row = 1;      // kMouse: the cell under the pointer, counted from 1
  int col = 1;
  unsigned buttons = 0;  // kMouse: buttons held after the event; bit 0 left, bit 1 right
};

struct LocalTime {
  int year = 2000, month = 1, day = 1, hour = 0, minute = 0, second = 0;
};

// One printer job's destination. Deliver hands bytes on to the device; Finish ends the job.
// Both throw SystemError with a printer code (25, 27, 57, 68) when the device fails.
class PrinterSink {
 public:
  virtual ~PrinterSink() = default;
  virtual void Deliver(std::string_view bytes) = 0;
  virtual void Finish() = 0;
};

// The command interpreter every system has, started when the user's own cannot be.
inline constexpr const char* kStandInShell = "/bin/sh";

class Binding {
 public:
  virtual ~Binding() = default;

  // Shows `screen`'s shown page. `waiting`: the program is about to wait for input or pause,
  // so present now; otherwise present at most every ~30 ms.
  virtual void Present(const TextScreen& screen, bool waiting) = 0;
  // The next input event, waiting up to timeoutMs (0: not at all; -1: until there is one).
  virtual std::optional<InputEvent> NextEvent(int timeoutMs) = 0;
  // Whether long work should look for input now (keeps service points cheap).
  virtual bool ServiceDue() = 0;
  // Whether the terminal reports the mouse.
  virtual bool PointerPresent() = 0;

  virtual std::int64_t MonotonicMs() = 0;
  virtual LocalTime Now() = 0;
  virtual void Sleep(int ms) = 0;

  // A tone of `hz` for `ticks` clock ticks (1/18.2 s), and the bell. Neither blocks.
  virtual void Tone(int hz, double ticks) = 0;
  virtual void Bell() = 0;

  // Starts a job on the printer device named `device` ("LPT1"). Opening may be deferred to the
  // first Deliver; failures to reach the device throw SystemError with a printer code there.
  virtual std::unique_ptr<PrinterSink> OpenPrinter(const std::string& device) = 0;

  virtual FileSystem& Files() = 0;
  // Directory listings and the mounted file systems (the file dialog).
  virtual Directories& Dirs() = 0;

  // The current directory, as the program shows it.
  virtual std::string CurrentDirectory() = 0;

  // ---- the command interpreter, the drive and the directory it may change ----
  // The drive that holds `directory`: the mount point of its file system ("/" for the root's).
  virtual std::string DriveOf(const std::string& directory) = 0;
  // Makes `directory` (a directory, or a drive's mount point) current; SystemError when it
  // cannot (76, Path not found, for one that no longer exists).
  virtual void ChangeDirectory(const std::string& directory) = 0;
  // The user's command interpreter: $SHELL, else kStandInShell.
  virtual std::string UserShell() = 0;
  // Runs `shell` with no command and waits until the user leaves it. The terminal is handed over
  // showing the rows of the shown page above its cursor, and taken back whole afterwards, also
  // when the interpreter cannot be started (SystemError).
  virtual void RunCommandInterpreter(const std::string& shell) = 0;

  // Gives the terminal back (called before the fatal report; the destructor does it too).
  virtual void Restore() {}
};

}  // namespace songbin
