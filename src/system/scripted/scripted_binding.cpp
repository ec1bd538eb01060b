/*
 * Plays a queue of scripted steps to the program as its input and records what the program does.
 * The scripting calls append steps and NextEvent takes them from the front: checks and refused
 * keys are dealt with on the way, while an event or an advance ends the call. Time is a counter
 * moved by advances, empty polls and Sleep. File, directory and captured-printer calls go through
 * wrappers that ask the shared `faults` first, so a call chosen to fail throws before the real one
 * is made. The wrappers hold a reference to the binding and must not outlive it.
 */
#include "system/scripted/scripted_binding.h"

#include <unistd.h>

#include <algorithm>
#include <chrono>

#include "platform/keys.h"
#include "system/current_directory.h"
#include "system/posix.h"
#include "text/codepage.h"
#include "text/codepage_translit.h"

namespace songbin {

namespace {

// How many polls in a row may find an empty script before the run is declared stuck.
constexpr int kMaxDryPolls = 20000;

// Counts the call and throws the failure a fault gives it, saying "<doing> <path>". The message is
// made only for a call that fails: every record read of a scan comes through here.
void ThrowIfFaulted(ScriptedBinding& b, IoCall call, const std::string& path, const char* doing) {
  if (const auto code = b.faults.Take(call, path))
    throw SystemError(*code, std::string(doing) + " " + path);
}

class CapturedPrinter : public PrinterSink {
 public:
  CapturedPrinter(ScriptedBinding& b, std::string device) : b_(b), device_(std::move(device)) {}
  void Deliver(std::string_view bytes) override {
    ThrowIfFaulted(b_, IoCall::kDeliver, device_, "printing to");
    // Reached only once the fault check has passed, so a job whose first hand-on fails is not
    // counted until a later one succeeds.
    if (!counted_) ++b_.printerJobs;
    counted_ = true;
    b_.printed += bytes;
    b_.deliveries.emplace_back(bytes);
  }
  void Finish() override {
    ThrowIfFaulted(b_, IoCall::kFinish, device_, "printing to");
    ++b_.printerJobsFinished;
  }

 private:
  ScriptedBinding& b_;
  std::string device_;
  bool counted_ = false;
};

// Puts the fault check in front of the real file. Check throws before inner_ is touched, so a
// failed write leaves the file's bytes as they were and a failed close has not closed it.
class FaultyFile : public RecordFile {
 public:
  FaultyFile(ScriptedBinding& b, std::string path, std::unique_ptr<RecordFile> inner)
      : b_(b), path_(std::move(path)), inner_(std::move(inner)) {}
  std::int64_t Length() override {
    Check(IoCall::kLength, "finding the length of");
    return inner_->Length();
  }
  FileStamp Stamp() override {
    // Shares its kind with Length, so a fault set for the second kLength call may be met by either
    // of them.
    Check(IoCall::kLength, "finding the length of");
    return inner_->Stamp();
  }
  std::size_t ReadAt(std::int64_t offset, std::span<std::uint8_t> out) override {
    Check(IoCall::kRead, "reading");
    return inner_->ReadAt(offset, out);
  }
  void WriteAt(std::int64_t offset, std::span<const std::uint8_t> data) override {
    Check(IoCall::kWrite, "writing");
    inner_->WriteAt(offset, data);
  }
  void Close() override {
    Check(IoCall::kClose, "closing");
    inner_->Close();
  }
  // Bytes already in memory: no call of the system, so nothing to count or fail.
  std::span<const std::uint8_t> Held(std::int64_t offset) override { return inner_->Held(offset); }
  LockResult TryLock(LockByte byte, LockMode mode) override {
    Check(IoCall::kLock, "locking");
    // The order matters: an injected fault wins over a missing lock service, that over a lock held
    // elsewhere, and the real lock is asked last. A refusal from the settings therefore leaves no
    // real lock behind.
    if (b_.locksUnsupported) return LockResult::kUnsupported;
    if (b_.lockHeldElsewhere && b_.lockHeldElsewhere(byte, mode)) return LockResult::kHeld;
    return inner_->TryLock(byte, mode);
  }
  void Unlock(LockByte byte) override { inner_->Unlock(byte); }
  bool AtItsPath() override {
    Check(IoCall::kLookAtPath, "looking at");
    return inner_->AtItsPath();
  }
  bool IdentityWeak() override { return inner_->IdentityWeak(); }

 private:
  void Check(IoCall call, const char* what) { ThrowIfFaulted(b_, call, path_, what); }
  ScriptedBinding& b_;
  std::string path_;
  std::unique_ptr<RecordFile> inner_;
};

class FaultyFileSystem : public FileSystem {
 public:
  explicit FaultyFileSystem(ScriptedBinding& b) : b_(b), real_(MakePosixFileSystem()) {}
  std::unique_ptr<RecordFile> OpenRecordFile(const std::string& path, FileAccess access,
                                             Missing missing) override {
    // A faulted open throws before the real one, so no file is created or opened by it.
    ThrowIfFaulted(b_, IoCall::kOpen, path, "opening");
    return std::make_unique<FaultyFile>(b_, path, real_->OpenRecordFile(path, access, missing));
  }
  std::string KeepFile(const std::string& path, std::string_view bytes) override {
    ThrowIfFaulted(b_, IoCall::kKeep, path, "writing");
    return real_->KeepFile(path, bytes);
  }

 private:
  ScriptedBinding& b_;
  std::unique_ptr<FileSystem> real_;
};

// The real directories of the test's temporary tree, with chosen mount points and listing faults.
class ScriptedDirectories : public Directories {
 public:
  explicit ScriptedDirectories(ScriptedBinding& b) : b_(b), real_(MakePosixDirectories()) {}
  std::vector<DirectoryEntry> List(const std::string& dir) override {
    ThrowIfFaulted(b_, IoCall::kList, dir, "listing");
    return real_->List(dir);
  }
  PathKind Kind(const std::string& path) override { return real_->Kind(path); }
  std::vector<std::string> MountPoints() override {
    return b_.mountPoints.empty() ? real_->MountPoints() : b_.mountPoints;
  }

 private:
  ScriptedBinding& b_;
  std::unique_ptr<Directories> real_;
};

}  // namespace

ScriptedBinding::ScriptedBinding()
    : files_(std::make_unique<FaultyFileSystem>(*this)),
      dirs_(std::make_unique<ScriptedDirectories>(*this)) {}
ScriptedBinding::~ScriptedBinding() = default;

ScriptedBinding& ScriptedBinding::Push(Step step) {
  script_.push_back(std::move(step));
  return *this;
}

ScriptedBinding& ScriptedBinding::Key(std::string key) {
  Step step{Step::Kind::kEvent, {}, 0, {}};
  step.event.kind = InputEvent::Kind::kKey;
  step.event.key = std::move(key);
  return Push(std::move(step));
}

ScriptedBinding& ScriptedBinding::KeyFirst(std::string key) {
  Key(std::move(key));
  // Moves the key just appended to the front and keeps the others in order: a, b, k becomes k, a,
  // b.
  std::rotate(script_.begin(), std::prev(script_.end()), script_.end());
  return *this;
}

// As the terminal does: a character code page 437 lacks is typed as its stand-in, and one that
// has none (or a byte that is not UTF-8) is refused with the bell.
ScriptedBinding& ScriptedBinding::Type(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size()) {
    // NextUtf8 moves i on; the loop has no other step forward.
    const char32_t cp = NextUtf8(text, i);
    std::optional<std::string> bytes;
    if (cp < 0x20) {
      bytes = std::string(1, static_cast<char>(cp));  // a control key (Esc, Tab, Enter)
    } else if (cp != kNotUtf8) {
      if (const auto byte = UnicodeToCp437(cp))
        bytes = std::string(1, static_cast<char>(*byte));
      else
        bytes = TypedStandIn(cp);
    }
    if (!bytes) {
      Push({Step::Kind::kRefused, {}, 0, {}});
      continue;
    }
    for (char ch : *bytes) Key(std::string(1, ch));
  }
  return *this;
}

ScriptedBinding& ScriptedBinding::Enter() {
  return Key("\r");
}
ScriptedBinding& ScriptedBinding::Esc() {
  return Key("\x1b");
}
ScriptedBinding& ScriptedBinding::Extended(int scanCode) {
  return Key(keys::Extended(scanCode));
}
ScriptedBinding& ScriptedBinding::Up() {
  return Extended(keys::kScanUp);
}
ScriptedBinding& ScriptedBinding::Down() {
  return Extended(keys::kScanDown);
}

ScriptedBinding& ScriptedBinding::Mouse(int row, int col, unsigned buttons) {
  Step step{Step::Kind::kEvent, {}, 0, {}};
  step.event.kind = InputEvent::Kind::kMouse;
  step.event.row = row;
  step.event.col = col;
  step.event.buttons = buttons;
  // Follows the buttons as the script is written, not as it is played, so the scripting calls must
  // be made in the order the events are meant to arrive.
  heldButtons_ = buttons;
  return Push(std::move(step));
}

ScriptedBinding& ScriptedBinding::MouseMove(int row, int col) {
  return Mouse(row, col, heldButtons_);
}
ScriptedBinding& ScriptedBinding::MousePress(int row, int col) {
  // Bit 0 is this button and bit 1 the right one, changed separately: a press while the right is
  // held gives 2 | 1 = 3, and the release goes back to 2.
  return Mouse(row, col, heldButtons_ | 1u);
}
ScriptedBinding& ScriptedBinding::MouseRelease(int row, int col) {
  return Mouse(row, col, heldButtons_ & ~1u);
}
ScriptedBinding& ScriptedBinding::Click(int row, int col) {
  MousePress(row, col);
  return MouseRelease(row, col);
}
ScriptedBinding& ScriptedBinding::RightPress(int row, int col) {
  return Mouse(row, col, heldButtons_ | 2u);
}
ScriptedBinding& ScriptedBinding::RightRelease(int row, int col) {
  return Mouse(row, col, heldButtons_ & ~2u);
}

ScriptedBinding& ScriptedBinding::Advance(int ms) {
  return Push({Step::Kind::kAdvance, {}, ms, {}});
}

ScriptedBinding& ScriptedBinding::Checkpoint(Check check) {
  return Push({Step::Kind::kCheck, {}, 0, std::move(check)});
}

// Only a waiting program's screen is copied: long work presents at every step, and the screen
// it leaves before its next wait is the one a checkpoint or a test after the run looks at.
void ScriptedBinding::Present(const TextScreen& screen, bool waiting) {
  if (onPresent) onPresent(screen, waiting);
  // An unchanged version means the copy in lastScreen is still good, so the page is not copied
  // again. The first waiting screen is taken whatever its version, since lastVersion_ means
  // nothing until then.
  if (!waiting || (lastScreen && lastVersion_ == screen.Version())) return;
  lastScreen = screen;
  lastVersion_ = screen.Version();
}

bool ScriptedBinding::ServiceDue() {
  // Looks at the front step without taking it. An advance or a checkpoint ahead of F10 hides it
  // until NextEvent has gone past that step.
  if (script_.empty() || script_.front().kind != Step::Kind::kEvent) return false;
  const InputEvent& event = script_.front().event;
  return event.kind == InputEvent::Kind::kKey && keys::IsExtended(event.key, keys::kScanF10);
}

int ScriptedBinding::PendingChecks() const {
  return static_cast<int>(std::count_if(script_.begin(), script_.end(), [](const Step& step) {
    return step.kind == Step::Kind::kCheck;
  }));
}

void ScriptedBinding::RunDry(const char* why) {
  // The flag and the page text are stored before the throw, so a test can still read them once the
  // exception has unwound the program.
  exhausted = true;
  if (lastScreen) dryScreen = lastScreen->PageText(lastScreen->ShownPage());
  throw ScriptExhausted(why);
}

std::optional<InputEvent> ScriptedBinding::NextEvent(int timeoutMs) {
  if (watch && lastScreen) watch(*lastScreen);
  for (;;) {
    if (script_.empty()) {
      // A negative timeout means waiting without end, which an empty script can never satisfy, so
      // this fails at once. Polls with a timeout are allowed kMaxDryPolls times in a row, and the
      // next one throws.
      if (timeoutMs < 0) RunDry("the script ran dry while the program waits for a key");
      if (++dryPolls_ > kMaxDryPolls)
        RunDry("the script ran dry while the program keeps polling for input");
      // An empty poll costs its whole timeout on the fake clock, so a program waiting for a
      // deadline gets there without real time passing.
      nowMs_ += timeoutMs;
      return std::nullopt;
    }
    // The step leaves the queue before it is acted on, so a check that throws or scripts more
    // steps does not meet itself again.
    Step step = std::move(script_.front());
    script_.pop_front();
    switch (step.kind) {
      case Step::Kind::kCheck:
        if (lastScreen) step.check(*lastScreen);
        continue;
      case Step::Kind::kAdvance:
        // Moves the clock by the step's own ms, whatever timeout was asked for, and answers as a
        // poll that found nothing.
        nowMs_ += step.ms;
        return std::nullopt;
      case Step::Kind::kRefused:
        // Rings and goes on to the next step in the same call, since a refused character never
        // reaches the program as an event.
        Bell();
        continue;
      case Step::Kind::kEvent:
        dryPolls_ = 0;
        return step.event;
    }
  }
}

LocalTime ScriptedBinding::Now() {
  using namespace std::chrono;
  // The start time plus the fake clock, carried through the calendar: 22 December 13:45:30 plus
  // 36,870,000 ms is 23 December 00:00:00. The type needs its full name below because this
  // variable hides `day`.
  const sys_days day =
      year_month_day{year{startTime.year}, month{static_cast<unsigned>(startTime.month)},
                     std::chrono::day{static_cast<unsigned>(startTime.day)}};
  // Drops the part of a second, as LocalTime is filled here to whole seconds.
  const auto t = time_point_cast<seconds>(day + hours{startTime.hour} + minutes{startTime.minute} +
                                          seconds{startTime.second} + milliseconds{nowMs_});
  const sys_days d = floor<days>(t);
  const year_month_day ymd{d};
  const hh_mm_ss hms{t - d};
  return {static_cast<int>(ymd.year()),
          static_cast<int>(static_cast<unsigned>(ymd.month())),
          static_cast<int>(static_cast<unsigned>(ymd.day())),
          static_cast<int>(hms.hours().count()),
          static_cast<int>(hms.minutes().count()),
          static_cast<int>(hms.seconds().count())};
}

std::unique_ptr<PrinterSink> ScriptedBinding::OpenPrinter(const std::string& device) {
  // A factory's printer takes the place of CapturedPrinter, so this binding then neither records
  // its output nor applies printer faults to it.
  if (printerFactory) return printerFactory(device);
  return std::make_unique<CapturedPrinter>(*this, device);
}

FileSystem& ScriptedBinding::Files() {
  return *files_;
}

Directories& ScriptedBinding::Dirs() {
  return *dirs_;
}

std::string ScriptedBinding::CurrentDirectory() {
  if (!currentDirectory.empty()) return currentDirectory;
  char buf[4096];
  return getcwd(buf, sizeof buf) ? std::string(buf) : std::string("/");
}

std::string ScriptedBinding::DriveOf(const std::string& directory) {
  return MountPointOf(directory);
}

void ScriptedBinding::ChangeDirectory(const std::string& directory) {
  // Recorded before the change is tried, so a directory that cannot be entered is listed too.
  directoryChanges.push_back(directory);
  if (!currentDirectory.empty()) {
    currentDirectory = directory;
    return;
  }
  ChangeWorkingDirectory(directory);
}

void ScriptedBinding::RunCommandInterpreter(const std::string& shell) {
  shellsStarted.push_back(shell);
  const auto failing = shellFailures.find(shell);
  // An entry for this shell wins over the general failure, even an entry of 0: that lets one shell
  // start while shellFailure stops the others.
  const ErrorCode failure = failing != shellFailures.end() ? failing->second : shellFailure;
  if (failure != 0) throw SystemError(failure, "starting the shell " + shell);
  // Counts only shells that started, whereas shellsStarted also holds the failed tries.
  ++shellRuns;
  if (shellSession) shellSession();
}

}  // namespace songbin
