/*
 * Connects the storage layer's lock waits and warnings to the screen. InstallFileNotices hands
 * storage a maker of WaitNotice objects and the Warn function; a notice then stays hidden, shows
 * itself and watches for Esc as KeepWaiting is called, while warnings go out through
 * WrappedMessage and the shared DialogLines.
 */
#include "ui/file_notices.h"

#include <optional>
#include <set>
#include <utility>

#include "platform/basic.h"
#include "ui/choice_dialog.h"
#include "ui/modal_overlay.h"
#include "ui/palette.h"

namespace songbin {

namespace {

constexpr int kNoticeRow = 25;
// The widest line the message dialog shows whole.
constexpr std::size_t kDialogLineWidth = 38;

// The wait on the bottom row: shown once it has lasted a moment, given up by an Esc typed while it
// shows. Keys typed before it showed, and every other key, stay typed ahead for what follows.
class WaitNotice final : public LockWait {
 public:
  explicit WaitNotice(std::string name) : name_(std::move(name)) {}
  ~WaitNotice() override {
    // A wait that ended before the notice showed has no overlay and leaves screen and colours
    // alone. Otherwise the overlay goes first, then the colours that Show replaced are set again.
    if (overlay_) {
      overlay_.reset();
      Color(colours_);
    }
  }
  WaitNotice(const WaitNotice&) = delete;
  WaitNotice& operator=(const WaitNotice&) = delete;

  bool KeepWaiting(std::int64_t waitedMs) override {
    if (waitedMs < kWaitShownAfterMs) return true;
    if (!overlay_) Show();
    return !EscTyped();
  }

 private:
  void Show() {
    colours_ = Screen().Colours();
    overlay_.emplace();
    // Marks where new keys begin: with two keys already pending, EscTyped starts at the third.
    // This holds only while nothing else takes keys from the queue during the wait.
    typedBefore_ = M().input.Pending().size();
    Color(kBlack, kLightGrey);
    Locate(kNoticeRow, 1);
    PrintRepeat(0, kScreenCols);
    Locate(kNoticeRow, 1);
    Print("Waiting for " + Fitted(name_, 24) + ": another program is using it  [Esc] gives up");
  }

  // Takes an Esc that came since the notice showed.
  bool EscTyped() {
    InputQueue& input = M().input;
    input.FetchOne(0);
    const auto& pending = input.Pending();
    for (auto it = pending.begin() + static_cast<std::ptrdiff_t>(typedBefore_); it != pending.end();
         ++it) {
      if (it->kind == InputEvent::Kind::kKey && it->key == keys::kEsc) {
        // Taking the Esc out keeps it from also acting on whatever reads keys next. Erasing can
        // invalidate the iterator, so the loop ends here.
        input.Erase(it);
        return true;
      }
    }
    return false;
  }

  std::string name_;
  std::optional<ModalOverlay> overlay_;
  std::size_t typedBefore_ = 0;
  Attribute colours_;
};

std::set<std::pair<std::string, FileWarning>> warned;

void Warn(const std::string& name, FileWarning warning) {
  // The pair is the key, so one file can still give each kind of warning once.
  if (!warned.insert({name, warning}).second) return;
  WrappedMessage(FileWarningText(name, warning), palette::kNotice);
}

}  // namespace

std::string Fitted(const std::string& name, std::size_t width) {
  if (name.size() <= width) return name;
  // The dots count towards the width: 24 keeps the last 21 characters. `width` must be at least 3,
  // or the unsigned subtraction wraps.
  return "..." + name.substr(name.size() - (width - 3));
}

std::string FileWarningText(const std::string& name, FileWarning warning) {
  switch (warning) {
    case FileWarning::kNoLocks:
      return name + "'s file system does not lock files, so it cannot be shared safely";
    case FileWarning::kIdentityWeak:
      break;
  }
  return name +
         "'s file system cannot tell when another computer replaces it, so it cannot be "
         "shared safely";
}

void InstallFileNotices() {
  warned.clear();
  MachineStorage& storage = M().storage;
  storage.lockWaits = [](const std::string& name) { return std::make_unique<WaitNotice>(name); };
  storage.warnings = Warn;
}

void WrappedMessage(const std::string& text, const Attribute& colours) {
  ClearDialogLines();
  int line = 2;
  std::size_t at = 0;
  while (at < text.size() && line <= 4) {
    std::size_t end = std::min(text.size(), at + kDialogLineWidth);
    if (end < text.size()) {
      // The search includes the character just past the limit, so a line of exactly 38 that ends
      // at a blank stays whole. A longer word with no blank after `at` is cut at 38, which keeps
      // the loop moving.
      const std::size_t blank = text.rfind(' ', end);
      if (blank != std::string::npos && blank > at) end = blank;
    }
    DialogLines[line++] = text.substr(at, end - at);
    at = text.find_first_not_of(' ', end);
    if (at == std::string::npos) break;
  }
  // `line` is now one past the last line used: two lines fill rows 11 and 12 and put the button on
  // row 14, with a blank row between.
  ChoiceDialog(DialogLines, {.bottom = 10 + line, .text = colours.fore, .back = colours.back});
}

}  // namespace songbin
