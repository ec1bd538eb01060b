#pragma once
// The PC the program is written against: screen, keyboard, pointer, clock, speaker, printer
// port and files, over one binding. Code above platform/ reaches it through M().
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/binding.h"
#include "platform/keys.h"
#include "platform/line_editor.h"
#include "platform/screen.h"
#include "storage/storage.h"

namespace songbin {

class Machine;

// Input typed ahead of the program: every poll takes at most one event from the binding.
//
// The one place where the program waits for input. A read that finds what it wants waiting takes
// it at once. A read that finds nothing looks once more without waiting while something has
// happened since the program last looked (an event came or was taken); once a whole pass of a
// polling loop (a mouse poll and a key read) has found nothing new, nothing on the screen can
// change until the next event, and the read sleeps until it comes.
class InputQueue {
 public:
  // The reads of one pass of a polling loop: the mouse, then the keyboard.
  static constexpr int kReadsPerPass = 2;

  explicit InputQueue(Machine& machine) : machine_(machine) {}
  // Asks the binding for one more event, waiting up to timeoutMs (-1: until there is one);
  // presents the screen first.
  bool FetchOne(int timeoutMs);
  // For a read that found nothing it wants waiting: one more event, without waiting or, after a
  // pass that found nothing new, waiting for it.
  bool FetchForRead();
  // While set, a read that would sleep wakes by this time (a screen that closes by itself).
  void SetWakeAt(std::optional<std::int64_t> ms) { wakeAtMs_ = ms; }
  std::optional<std::int64_t> WakeAt() const { return wakeAtMs_; }
  bool Empty() const { return pending_.empty(); }
  const InputEvent& Front() const { return pending_.front(); }
  InputEvent Take();
  const std::deque<InputEvent>& Pending() const { return pending_; }
  void Push(InputEvent event);
  void Erase(std::deque<InputEvent>::const_iterator at);

 private:
  Machine& machine_;
  std::deque<InputEvent> pending_;
  int quietReads_ = 0;  // reads since an event last came or was taken
  std::optional<std::int64_t> wakeAtMs_;
};

class Keyboard {
 public:
  explicit Keyboard(Machine& machine) : machine_(machine) {}
  // A read without waiting: the key, or "" when none is waiting.
  std::string InKey();
  // Waits for a key.
  std::string WaitKey();
  // The line input: a line typed at the cursor and edited there by `rules` (a LineEditor's keys),
  // until Enter, which moves the cursor to the start of the next line. The line runs on over the
  // rows below as the screen's text does; the cursor shows while typing, as a block while
  // overwriting.
  std::string LineInput(LineRules rules = {});

  // The F10 trap: once switched on, F10 runs the handler between any two steps, never
  // re-entering it while it runs. Key reads check it; long loops call ServicePoint.
  void SetF10Handler(std::function<void()> handler) { handler_ = std::move(handler); }
  void EnableF10Trap() { trapOn_ = true; }
  bool F10TrapOn() const { return trapOn_; }
  void ServicePoint();

 private:
  // Applies the front event: a mouse event moves the pointer, F10 may run the trap. Returns the
  // key for the program, or "".
  std::string Consume();
  bool Trapped(const std::string& key) const;
  void RunTrap();

  Machine& machine_;
  std::function<void()> handler_;
  bool trapOn_ = false;
  bool inHandler_ = false;
};

struct PointerState {
  int row = 1;  // the cell under the pointer, counted from 1
  int col = 1;
  unsigned buttons = 0;  // bit 0 left, bit 1 right
};

// What the terminal reports of the mouse.
class Pointer {
 public:
  explicit Pointer(Machine& machine) : machine_(machine) {}
  bool Present();
  void SetVisible(bool visible) { visible_ = visible; }
  bool Visible() const { return visible_; }
  // Takes the first mouse event waiting in the input (keys stay typed ahead), then reports
  // the state. A state that a key read applied and no poll has reported yet is reported first,
  // so a click whose press a key read took is not lost under its release.
  PointerState Poll();
  void Apply(const InputEvent& event);
  const PointerState& State() const { return state_; }

 private:
  Machine& machine_;
  PointerState state_;
  bool visible_ = false;
  bool unreported_ = false;
};

class Clock {
 public:
  explicit Clock(Machine& machine) : machine_(machine) {}
  std::string TimeOfDayText();  // "hh:mm:ss"
  std::string DateText();       // "mm-dd-yyyy"
  // A short pause, the screen presented first.
  void Pause(int ms);

 private:
  Machine& machine_;
};

class Speaker {
 public:
  explicit Speaker(Machine& machine) : machine_(machine) {}
  void Tone(int hz, double ticks);
  void Bell();

 private:
  Machine& machine_;
};

// The printer port. Naming a device ends any earlier job and starts a new one; text is handed on
// to the device at every form feed and at the end of the job, as UTF-8: text (code page 437) as
// its glyphs, control bytes included, and only line ends and form feeds as control characters.
class PrinterPort {
 public:
  explicit PrinterPort(Machine& machine) : machine_(machine) {}
  ~PrinterPort();
  void Name(const std::string& device);
  void Print(std::string_view text);
  void PrintLine(std::string_view text = {});
  // Blanks up to the next print zone (columns 15, 29, 43, ...).
  void NextZone();
  void FormFeed();
  // Hands on what is left and ends the job.
  void EndJob();
  int Column() const { return column_; }

 private:
  void Control(char c);
  void HandOn();
  void Abandon();

  Machine& machine_;
  std::string device_;
  std::string buffer_;
  std::unique_ptr<PrinterSink> sink_;
  bool open_ = false;
  int column_ = 1;
};

// The data file layer's view of the machine: the binding's files and clock, the clock's pause and
// the keyboard's service point. What a wait for a lock and a warning about a file show on the
// screen is the screens' (ui/file_notices.h installs it); until then a wait gives up after 10 s
// and a warning goes untold.
class MachineStorage final : public Storage {
 public:
  explicit MachineStorage(Machine& machine) : machine_(machine) {}
  FileSystem& Files() override;
  std::int64_t MonotonicMs() override;
  void Pause(int ms) override;
  void ServicePoint() override;
  std::unique_ptr<LockWait> StartLockWait(const std::string& name) override;
  void Warn(const std::string& name, FileWarning warning) override;

  std::function<std::unique_ptr<LockWait>(const std::string& name)> lockWaits;
  std::function<void(const std::string& name, FileWarning warning)> warnings;

 private:
  Machine& machine_;
};

class Machine {
 public:
  explicit Machine(Binding& binding);
  Machine(const Machine&) = delete;
  Machine& operator=(const Machine&) = delete;

  Binding& binding;
  TextScreen screen;
  InputQueue input{*this};
  Keyboard keyboard{*this};
  Pointer pointer{*this};
  Clock clock{*this};
  Speaker speaker{*this};
  PrinterPort printer{*this};
  MachineStorage storage{*this};

  FileSystem& files() { return binding.Files(); }
  Directories& dirs() { return binding.Dirs(); }
};

// The installed machine. `main` installs one on the terminal binding, a test one on the
// scripted binding; nothing else chooses. Installing a machine installs its storage too.
Machine& M();
void InstallMachine(Machine* machine);
// The installed machine, or nullptr when there is none.
Machine* InstalledMachine();

}  // namespace songbin
