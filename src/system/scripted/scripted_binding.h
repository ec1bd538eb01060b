#pragma once
// The test binding: a queue of input events and checkpoints, a fake clock, a recorded speaker, a
// captured printer, and faults injected into printer and file operations. A checkpoint runs when
// the program next asks for input, so it sees the screen as the user would at that moment; each
// poll takes at most one event; a script that runs dry while the program still waits ends the
// run with a clear failure instead of hanging.
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/binding.h"
#include "storage/error.h"
#include "system/scripted/io_faults.h"

namespace songbin {

// Thrown when the program waits for input that the script does not hold.
class ScriptExhausted : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class ScriptedBinding : public Binding {
 public:
  using Check = std::function<void(const TextScreen&)>;

  ScriptedBinding();
  ~ScriptedBinding() override;

  // ---- the script ----
  ScriptedBinding& Key(std::string key);
  // One key per character of UTF-8 text, as code page 437 bytes; a character code page 437 lacks
  // as the keys of its stand-in, or, with none, refused with the bell as the terminal does.
  ScriptedBinding& Type(std::string_view text);
  ScriptedBinding& Enter();
  ScriptedBinding& Esc();
  ScriptedBinding& Up();
  ScriptedBinding& Down();
  ScriptedBinding& Extended(int scanCode);
  ScriptedBinding& MouseMove(int row, int col);
  ScriptedBinding& MousePress(int row, int col);
  ScriptedBinding& MouseRelease(int row, int col);
  ScriptedBinding& Click(int row, int col);
  ScriptedBinding& RightPress(int row, int col);
  ScriptedBinding& RightRelease(int row, int col);
  ScriptedBinding& Advance(int ms);
  ScriptedBinding& Checkpoint(Check check);
  // A key before every step scripted so far.
  ScriptedBinding& KeyFirst(std::string key);
  bool ScriptEmpty() const { return script_.empty(); }
  // Checkpoints still queued: a test whose checkpoint never ran has not checked what it meant to.
  int PendingChecks() const;

  // ---- what the program did ----
  struct ToneRecord {
    int hz;
    double ticks;
  };
  std::vector<ToneRecord> tones;
  int bells = 0;
  std::string printed;                  // every byte handed on to the printer
  std::vector<std::string> deliveries;  // each hand-on
  int printerJobs = 0;                  // jobs that delivered something
  int printerJobsFinished = 0;
  // A copy of the screen as last presented while the program waited: checkpoints see it, and a
  // test can read it after the program and its machine are gone.
  std::optional<TextScreen> lastScreen;
  bool exhausted = false;
  std::string dryScreen;  // the shown page when the script ran dry
  // Called with the screen every time the program asks for input (before the script answers).
  std::function<void(const TextScreen&)> watch;

  // ---- settings and faults ----
  bool pointerPresent = true;
  LocalTime startTime{2026, 12, 22, 13, 45, 30};
  std::string currentDirectory;  // empty: the real one
  // The command interpreter: what the user does in it (run when it starts), or a code it fails
  // to start with. Each run is counted, and the directory changes the program asks for recorded.
  std::function<void()> shellSession;
  std::string userShell = kStandInShell;           // $SHELL as the program reads it
  ErrorCode shellFailure = 0;                      // every shell fails to start with it
  std::map<std::string, ErrorCode> shellFailures;  // this shell fails to start with it
  int shellRuns = 0;
  std::vector<std::string> shellsStarted;  // each shell the program tried to start
  std::vector<std::string> directoryChanges;
  // Called at every Present, with whether the program is about to wait or pause.
  std::function<void(const TextScreen&, bool waiting)> onPresent;
  // Replaces the captured printer (for a real destination).
  std::function<std::unique_ptr<PrinterSink>(const std::string& device)> printerFactory;
  // The faults to inject and the count of every file, directory and printer call
  // (faults.Fail(IoCall::kWrite, codes::kDiskFull, 2): the second write from now fails).
  IoFaults faults;
  // Another program on the data file: while this returns true for a lock, taking it is refused
  // as if another program held it (the real lock is not asked). Unset: only real locks count.
  std::function<bool(LockByte, LockMode)> lockHeldElsewhere;
  // A file system without working locks: every lock is refused as unknown to it.
  bool locksUnsupported = false;
  // The mounted file systems the program sees; empty: the real ones.
  std::vector<std::string> mountPoints;

  // ---- Binding ----
  void Present(const TextScreen& screen, bool waiting) override;
  std::optional<InputEvent> NextEvent(int timeoutMs) override;
  // Long work looks for F10 typed ahead; other events stay in the script for the program's next
  // real request for input, so a script's keys, pauses and checkpoints meet the requests they
  // were written for.
  bool ServiceDue() override;
  bool PointerPresent() override { return pointerPresent; }
  std::int64_t MonotonicMs() override { return nowMs_; }
  LocalTime Now() override;
  void Sleep(int ms) override { nowMs_ += ms; }
  void Tone(int hz, double ticks) override { tones.push_back({hz, ticks}); }
  void Bell() override { ++bells; }
  std::unique_ptr<PrinterSink> OpenPrinter(const std::string& device) override;
  FileSystem& Files() override;
  Directories& Dirs() override;
  std::string CurrentDirectory() override;
  // The real drive of a directory; a change of directory is made for real, or, while
  // currentDirectory stands in for the real one, to it.
  std::string DriveOf(const std::string& directory) override;
  void ChangeDirectory(const std::string& directory) override;
  std::string UserShell() override { return userShell; }
  void RunCommandInterpreter(const std::string& shell) override;

 private:
  struct Step {
    enum class Kind { kEvent, kAdvance, kCheck, kRefused } kind;
    InputEvent event;
    int ms = 0;
    Check check;
  };
  ScriptedBinding& Push(Step step);
  ScriptedBinding& Mouse(int row, int col, unsigned buttons);
  [[noreturn]] void RunDry(const char* why);

  std::deque<Step> script_;
  std::int64_t nowMs_ = 0;
  int dryPolls_ = 0;
  std::uint64_t lastVersion_ = 0;
  unsigned heldButtons_ = 0;
  std::unique_ptr<FileSystem> files_;
  std::unique_ptr<Directories> dirs_;
};

}  // namespace songbin
