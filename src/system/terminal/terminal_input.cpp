// Keys and mouse reports from ncurses, as PC input events. Bytes are read one at a time and put
// together as UTF-8 here, so a byte that is not UTF-8 is refused like a character that has no
// likeness in code page 437, and the keys after it come through.
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>

#include "system/terminal/key_map.h"
#include "system/terminal/mouse_map.h"
#include "system/terminal/terminal_binding.h"
#include "system/terminal/terminal_signals.h"
#include "text/codepage_translit.h"

namespace songbin {

namespace {
// How long the rest of a character begun is waited for: its bytes travel together.
constexpr int kCharacterRestMs = 25;
}  // namespace

std::optional<InputEvent> TerminalBinding::NextEvent(int timeoutMs) {
  if (!active_) TakeBack();
  FollowTerminalSize();
  const std::int64_t deadline = MonotonicMs() + std::max(timeoutMs, 0);
  while (queue_.empty()) {
    const int waitMs =
        timeoutMs < 0 ? -1 : static_cast<int>(std::max<std::int64_t>(0, deadline - MonotonicMs()));
    if (auto key = ReadOne(waitMs)) return key;
    if (queue_.empty() && timeoutMs >= 0 && MonotonicMs() >= deadline && !utf8_.Pending())
      return std::nullopt;
  }
  InputEvent event = std::move(queue_.front());
  queue_.pop_front();
  return event;
}

std::optional<InputEvent> TerminalBinding::ReadOne(int waitMs) {
  wtimeout(stdscr, utf8_.Pending() ? kCharacterRestMs : waitMs);
  const int ch = wgetch(stdscr);
  if (ch == ERR) {
    GiveUpIfHungUp();
    if (utf8_.Flush()) Bell();
    return std::nullopt;
  }
  if (ch >= KEY_MIN) {
    if (utf8_.Flush()) Bell();
    return FunctionKey(ch);
  }
  if (ch == 27 && !utf8_.Pending()) return Escape();
  const Utf8Input::Step step = utf8_.Feed(static_cast<std::uint8_t>(ch));
  if (step.malformed) Bell();
  if (!step.character) return std::nullopt;
  if (auto key = PcKeyCode(false, static_cast<std::uint32_t>(*step.character))) {
    InputEvent event;
    event.key = std::move(*key);
    return event;
  }
  // A character code page 437 cannot hold is typed as its stand-in (the one an import gives it),
  // each byte a key; one with no likeness at all is refused.
  if (const auto standIn = TypedStandIn(*step.character)) {
    for (char ch : *standIn) {
      InputEvent event;
      event.key = std::string(1, ch);
      queue_.push_back(std::move(event));
    }
    return std::nullopt;
  }
  Bell();
  return std::nullopt;
}

// ncurses has waited for the rest of a sequence it knows and found none: what comes straight
// after the ESC decides (AfterEscape). A key after it is given back to ncurses, to be read after
// the Esc as it would be alone; an unknown sequence is read to its end and ignored.
std::optional<InputEvent> TerminalBinding::Escape() {
  InputEvent esc;
  esc.key = "\x1b";
  wtimeout(stdscr, 0);
  const int next = wgetch(stdscr);
  switch (AfterEscape(next)) {
    case EscapeStart::kEsc:
      return esc;
    case EscapeStart::kEscThenKey:
      ungetch(next);
      return esc;
    case EscapeStart::kSequence:
      break;
  }
  // SS3 (ESC O) takes one final byte; CSI (ESC [) parameter and intermediate bytes, then a final
  // byte from @ to ~. The bytes of one sequence travel together, so an ESC [ or ESC O with
  // nothing after it was typed: Esc, then the key.
  wtimeout(stdscr, kCharacterRestMs);
  int ch = wgetch(stdscr);
  if (ch == ERR) {
    ungetch(next);
    return esc;
  }
  for (; ch != ERR && ch < KEY_MIN; ch = wgetch(stdscr))
    if (next == 'O' || (ch >= 0x40 && ch <= 0x7E)) break;
  return std::nullopt;
}

std::optional<InputEvent> TerminalBinding::FunctionKey(int ch) {
  if (ch == KEY_RESIZE) {
    OnResize();
    return std::nullopt;
  }
  if (ch == KEY_MOUSE) {
    MEVENT report{};
    if (getmouse(&report) == OK)
      for (InputEvent& e : PointerEvents({report.y, report.x, report.bstate}, heldButtons_))
        queue_.push_back(std::move(e));
    return std::nullopt;
  }
  auto key = PcKeyCode(true, static_cast<std::uint32_t>(ch));
  if (!key) return std::nullopt;
  InputEvent event;
  event.key = std::move(*key);
  return event;
}

void TerminalBinding::OnResize() {
  CheckSize();
}

// ncurses learns of a resize when SIGWINCH interrupts its read; one that came while the program
// slept (the logo's banner, a button's pause) or while the shell held the terminal would wait
// for the next. So the size is looked at before each read.
void TerminalBinding::FollowTerminalSize() {
  winsize size{};
  if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) != 0 || size.ws_row == 0 || size.ws_col == 0) return;
  if (size.ws_row == getmaxy(stdscr) && size.ws_col == getmaxx(stdscr)) return;
  resize_term(size.ws_row, size.ws_col);
  OnResize();
}

// A read that finds the terminal gone (hung up, or an error on it) ends the program as a hang-up
// does, whether or not a SIGHUP comes: otherwise every poll would fail at once, for ever.
void TerminalBinding::GiveUpIfHungUp() {
  pollfd input{STDIN_FILENO, POLLIN, 0};
  if (poll(&input, 1, 0) > 0 && (input.revents & (POLLHUP | POLLERR | POLLNVAL)) != 0)
    StopAsHangUp();
}

}  // namespace songbin
