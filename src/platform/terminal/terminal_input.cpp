// Keys and mouse reports from ncurses, as PC input events.
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>

#include "platform/terminal/key_map.h"
#include "platform/terminal/mouse_map.h"
#include "platform/terminal/terminal_binding.h"

namespace songbin {

std::optional<InputEvent> TerminalBinding::NextEvent(int timeoutMs) {
  if (!active_) TakeBack();
  FollowTerminalSize();
  const std::int64_t deadline = MonotonicMs() + std::max(timeoutMs, 0);
  while (queue_.empty()) {
    const int waitMs =
        timeoutMs < 0 ? -1 : static_cast<int>(std::max<std::int64_t>(0, deadline - MonotonicMs()));
    if (auto key = ReadOne(waitMs)) return key;
    if (queue_.empty() && timeoutMs >= 0 && MonotonicMs() >= deadline) return std::nullopt;
  }
  InputEvent event = std::move(queue_.front());
  queue_.pop_front();
  return event;
}

std::optional<InputEvent> TerminalBinding::ReadOne(int waitMs) {
  wtimeout(stdscr, waitMs);
  wint_t ch = 0;
  const int rc = wget_wch(stdscr, &ch);
  if (rc == ERR) {
    if (waitMs < 0) GiveUpIfHungUp();
    return std::nullopt;
  }
  const bool functionKey = rc == KEY_CODE_YES;
  if (functionKey && ch == KEY_RESIZE) {
    OnResize();
    return std::nullopt;
  }
  if (functionKey && ch == KEY_MOUSE) {
    MEVENT report{};
    if (getmouse(&report) == OK)
      for (InputEvent& e : PointerEvents({report.y, report.x, report.bstate}, heldButtons_))
        queue_.push_back(std::move(e));
    return std::nullopt;
  }
  if (auto key = PcKeyCode(functionKey, static_cast<std::uint32_t>(ch))) {
    InputEvent event;
    event.key = std::move(*key);
    return event;
  }
  // A character code page 437 cannot hold is refused, never stored as something else.
  if (!functionKey) Bell();
  return std::nullopt;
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

// A blocking read that fails at once means the terminal went away; end as a hang-up does.
void TerminalBinding::GiveUpIfHungUp() {
  pollfd input{STDIN_FILENO, POLLIN, 0};
  if (poll(&input, 1, 0) > 0 && (input.revents & (POLLHUP | POLLERR | POLLNVAL)) != 0)
    raise(SIGHUP);
}

}  // namespace songbin
