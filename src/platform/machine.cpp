/*
 * Joins the program's keyboard, pointer, clock, speaker, printer port and storage layer to one
 * Binding. Events from the binding go into a shared queue; Keyboard reads it in order and passes
 * mouse events to Pointer, while Pointer::Poll can pick a mouse event out from between waiting
 * keys. A trapped F10 runs the handler, either when it is read or at a service point. Printed text
 * gathers in a buffer until a form feed or the end of the job delivers it. InstallMachine has to
 * run before M is called.
 */
#include "platform/machine.h"

#include <algorithm>
#include <cstdio>

#include "storage/error.h"
#include "storage/read_ahead_file.h"
#include "text/codepage.h"
#include "text/numbers.h"

namespace songbin {

namespace {
Machine* installed = nullptr;
}  // namespace

Machine& M() {
  if (installed == nullptr) {
    std::fputs("songbin: no machine installed\n", stderr);
    std::abort();
  }
  return *installed;
}

// Machine and storage pointer change together, so installing null withdraws both. The machine is
// not owned here and must outlive its installation.
void InstallMachine(Machine* machine) {
  installed = machine;
  InstallStorage(machine != nullptr ? &machine->storage : nullptr);
}

Machine* InstalledMachine() {
  return installed;
}

Machine::Machine(Binding& b) : binding(b) {}

FileSystem& MachineStorage::Files() {
  return machine_.files();
}

std::int64_t MachineStorage::MonotonicMs() {
  return machine_.binding.MonotonicMs();
}

void MachineStorage::Pause(int ms) {
  machine_.clock.Pause(ms);
}

void MachineStorage::ServicePoint() {
  machine_.keyboard.ServicePoint();
}

std::unique_ptr<LockWait> MachineStorage::StartLockWait(const std::string& name) {
  constexpr std::int64_t kUnwatchedWaitMs = 10000;
  return lockWaits ? lockWaits(name) : TimedLockWait(kUnwatchedWaitMs);
}

void MachineStorage::Warn(const std::string& name, FileWarning warning) {
  if (warnings) warnings(name, warning);
}

// ---- input ----

bool InputQueue::FetchOne(int timeoutMs) {
  machine_.binding.Present(machine_.screen, true);
  ReadAheadMayBeStale();
  auto event = machine_.binding.NextEvent(timeoutMs);
  if (!event) return false;
  Push(std::move(*event));
  return true;
}

// Keeps a loop that polls for input from spinning. The first kReadsPerPass reads in a row only
// look; later ones wait for an event or for the wake time. If the limit were 3, the fourth
// fruitless read would wait. Push, Erase and Take start the count again.
bool InputQueue::FetchForRead() {
  const bool quiet = quietReads_ >= kReadsPerPass;
  ++quietReads_;
  if (!quiet) return FetchOne(0);
  if (!wakeAtMs_) return FetchOne(-1);
  const std::int64_t left = *wakeAtMs_ - machine_.binding.MonotonicMs();
  // A wake time already past gives 0, since a negative timeout would ask for the open-ended wait.
  // Wake time 5000 at clock 4800 waits 200 ms; at 5100 it waits none.
  return FetchOne(left > 0 ? static_cast<int>(left) : 0);
}

void InputQueue::Push(InputEvent event) {
  // Ctrl-P is F10 wherever F10 works (the trap included); no field takes control characters.
  if (event.kind == InputEvent::Kind::kKey && event.key == keys::kCtrlP)
    event.key = keys::Extended(keys::kScanF10);
  pending_.push_back(std::move(event));
  quietReads_ = 0;
}

void InputQueue::Erase(std::deque<InputEvent>::const_iterator at) {
  pending_.erase(at);
  quietReads_ = 0;
}

InputEvent InputQueue::Take() {
  InputEvent event = std::move(pending_.front());
  pending_.pop_front();
  quietReads_ = 0;
  return event;
}

// While the handler runs F10 is not trapped, so it reaches the handler's own reads as an ordinary
// key and cannot start the handler again.
bool Keyboard::Trapped(const std::string& key) const {
  return trapOn_ && !inHandler_ && handler_ && keys::IsExtended(key, keys::kScanF10);
}

void Keyboard::RunTrap() {
  struct Guard {
    bool& flag;
    // Clears the flag even when the handler throws; otherwise the trap would stay off from then
    // on.
    ~Guard() { flag = false; }
  } guard{inHandler_};
  inHandler_ = true;
  handler_();
}

// The queue must not be empty. An empty result means the event was a mouse event or a trapped key:
// InKey then reports no key, and WaitKey goes on waiting.
std::string Keyboard::Consume() {
  InputEvent event = machine_.input.Take();
  if (event.kind == InputEvent::Kind::kMouse) {
    machine_.pointer.Apply(event);
    return {};
  }
  if (Trapped(event.key)) {
    RunTrap();
    return {};
  }
  return event.key;
}

std::string Keyboard::InKey() {
  if (machine_.input.Empty() && !machine_.input.FetchForRead()) return {};
  return Consume();
}

std::string Keyboard::WaitKey() {
  for (;;) {
    if (machine_.input.Empty()) machine_.input.FetchOne(-1);
    if (machine_.input.Empty()) continue;
    std::string key = Consume();
    if (!key.empty()) return key;
  }
}

void Keyboard::ServicePoint() {
  Binding& b = machine_.binding;
  b.Present(machine_.screen, false);
  if (!b.ServiceDue()) return;
  if (auto event = b.NextEvent(0)) machine_.input.Push(std::move(*event));
  // The whole queue is searched, so F10 takes effect ahead of keys typed before it, and those stay
  // queued for later reads.
  const auto& pending = machine_.input.Pending();
  auto it = std::find_if(pending.begin(), pending.end(), [this](const InputEvent& e) {
    return e.kind == InputEvent::Kind::kKey && Trapped(e.key);
  });
  if (it == pending.end()) return;
  // Erased before the handler runs, because the handler may read the queue itself, which would
  // meet this key again and invalidate the iterator.
  machine_.input.Erase(it);
  RunTrap();
}

// ---- pointer ----

bool Pointer::Present() {
  return machine_.binding.PointerPresent();
}

void Pointer::Apply(const InputEvent& event) {
  state_.row = event.row;
  state_.col = event.col;
  state_.buttons = event.buttons;
  unreported_ = true;
}

PointerState Pointer::Poll() {
  // A state that Keyboard::Consume applied while reading keys is reported first, so it is not
  // overwritten by a later event before anyone has seen it.
  if (unreported_) {
    unreported_ = false;
    return state_;
  }
  const auto& pending = machine_.input.Pending();
  auto isMouse = [](const InputEvent& e) { return e.kind == InputEvent::Kind::kMouse; };
  auto it = std::find_if(pending.begin(), pending.end(), isMouse);
  // Fetching appends to the deque, which invalidates `it`: look again afterwards.
  if (it == pending.end() && machine_.input.FetchForRead())
    it = isMouse(pending.back()) ? std::prev(pending.end()) : pending.end();
  if (it != pending.end()) {
    Apply(*it);
    machine_.input.Erase(it);
  }
  // Apply has just set the flag; left set, the next poll would report this same state twice.
  unreported_ = false;
  return state_;
}

// ---- clock and speaker ----

std::string Clock::TimeOfDayText() {
  LocalTime t = machine_.binding.Now();
  char buf[16];
  std::snprintf(buf, sizeof buf, "%02d:%02d:%02d", t.hour, t.minute, t.second);
  return buf;
}

std::string Clock::DateText() {
  LocalTime t = machine_.binding.Now();
  char buf[16];
  std::snprintf(buf, sizeof buf, "%02d-%02d-%04d", t.month, t.day, t.year);
  return buf;
}

void Clock::Pause(int ms) {
  machine_.binding.Present(machine_.screen, true);
  ReadAheadMayBeStale();
  machine_.binding.Sleep(ms);
}

void Speaker::Tone(int hz, double ticks) {
  machine_.binding.Tone(hz, ticks);
}

void Speaker::Bell() {
  machine_.binding.Bell();
}

// ---- printer port ----

PrinterPort::~PrinterPort() = default;

// Drops undelivered text and the sink without finishing it, but keeps the device name, so the next
// Print opens a job on the same device.
void PrinterPort::Abandon() {
  sink_.reset();
  buffer_.clear();
  open_ = false;
  column_ = 1;
}

void PrinterPort::Name(const std::string& device) {
  if (open_) {
    try {
      EndJob();
    } catch (const SystemError&) {
      // The earlier job's operation is over; its failure has no one left to tell.
    }
  }
  Abandon();
  device_ = device;
  open_ = true;
}

// Every byte of the text is a character: the glyph code page 437 shows for it, control bytes
// (a line feed or an escape typed into a field) included, so nothing in a record can break the
// page or drive the printer. Code 0, an unset cell, is a blank as on the screen.
void PrinterPort::Print(std::string_view text) {
  if (!open_) Name(device_.empty() ? "LPT1" : device_);
  const auto plain = [](char c) { return c >= 32 && c < 127; };
  if (std::all_of(text.begin(), text.end(), plain)) {
    buffer_ += text;
  } else {
    for (char c : text) {
      const auto byte = static_cast<std::uint8_t>(c);
      if (plain(c)) {
        buffer_ += c;
      } else {
        AppendUtf8(buffer_, byte == 0 ? U' ' : Cp437ToUnicode(byte));
      }
    }
  }
  // Counts characters, not the bytes of the UTF-8 buffer: code 0x82 adds two bytes there but moves
  // one column.
  column_ += static_cast<int>(text.size());
}

// The report's own line ends and form feeds are the only control characters the printer gets.
void PrinterPort::Control(char c) {
  if (!open_) Name(device_.empty() ? "LPT1" : device_);
  buffer_ += c;
  column_ = 1;
}

void PrinterPort::PrintLine(std::string_view text) {
  Print(text);
  Control('\n');
}

void PrinterPort::NextZone() {
  Print(std::string(BlanksToNextZone(column_), ' '));
}

void PrinterPort::HandOn() {
  if (buffer_.empty()) return;
  std::string data;
  data.swap(buffer_);
  try {
    if (!sink_) sink_ = machine_.binding.OpenPrinter(device_);
    // A binding with nothing behind the device: as a printer that is not there.
    if (!sink_) throw SystemError(codes::kDeviceUnavailable, "printing to " + device_);
    sink_->Deliver(data);
  } catch (...) {
    // A failed delivery closes the whole job, so its text is not sent again with the next one.
    Abandon();
    throw;
  }
}

void PrinterPort::FormFeed() {
  Control('\f');
  HandOn();
}

void PrinterPort::EndJob() {
  if (!open_) return;
  HandOn();
  std::unique_ptr<PrinterSink> sink = std::move(sink_);
  // The port is reset before Finish, so it is ready for a new job even if Finish throws. A job
  // without text has no sink and never opens the printer.
  Abandon();
  if (sink) sink->Finish();
}

}  // namespace songbin
