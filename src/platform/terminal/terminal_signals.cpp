/*
 * Restores the terminal when a stop signal ends the process. The setters prepare file-level state
 * that OnStop reads, since a handler receives only the signal number. Installing saves the earlier
 * handlers, and removing puts them back.
 */
#include "platform/terminal/terminal_signals.h"

#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>

namespace songbin {

namespace {

constexpr int kStopSignals[] = {SIGTERM, SIGHUP, SIGINT, SIGQUIT};
constexpr std::size_t kResetCapacity = 512;

// Read by the handler, so plain storage written only while the handlers cannot run.
char resetBytes[kResetCapacity];
std::size_t resetLength = 0;
termios savedModes;
volatile sig_atomic_t terminalHeld = 0;
struct sigaction previous[std::size(kStopSignals)];
bool installed = false;

// Blocking saves the earlier mask in `old`; unblocking restores that mask, so a signal the caller
// had already blocked stays blocked.
void BlockStopSignals(bool block, sigset_t& old) {
  sigset_t set;
  sigemptyset(&set);
  for (int sig : kStopSignals) sigaddset(&set, sig);
  sigprocmask(block ? SIG_BLOCK : SIG_SETMASK, block ? &set : &old, block ? &old : nullptr);
}

// Limited to calls allowed in a signal handler. _exit skips exit handlers and static destructors,
// which could touch half-changed state; SIGTERM (15) gives status 143.
void OnStop(int sig) {
  if (terminalHeld) {
    std::size_t done = 0;
    while (done < resetLength) {
      ssize_t n = write(STDOUT_FILENO, resetBytes + done, resetLength - done);
      // A failed write ends the loop, so the modes are still restored and the process still ends.
      if (n <= 0) break;
      done += static_cast<std::size_t>(n);
    }
    tcsetattr(STDIN_FILENO, TCSANOW, &savedModes);
  }
  _exit(128 + sig);
}

}  // namespace

void InstallStopHandlers(const termios& saved) {
  savedModes = saved;
  struct sigaction action;
  std::memset(&action, 0, sizeof action);
  action.sa_handler = OnStop;
  // Keeps a second stop signal from interrupting OnStop halfway.
  sigfillset(&action.sa_mask);
  for (std::size_t i = 0; i < std::size(kStopSignals); ++i)
    sigaction(kStopSignals[i], &action, &previous[i]);
  installed = true;
}

void RemoveStopHandlers() {
  if (!installed) return;
  terminalHeld = 0;
  for (std::size_t i = 0; i < std::size(kStopSignals); ++i)
    sigaction(kStopSignals[i], &previous[i], nullptr);
  installed = false;
}

void SetStopResetBytes(const std::string& bytes) {
  sigset_t old;
  // Length and bytes change under the block, so OnStop cannot pair a new length with old bytes.
  BlockStopSignals(true, old);
  resetLength = std::min(bytes.size(), kResetCapacity);
  std::memcpy(resetBytes, bytes.data(), resetLength);
  BlockStopSignals(false, old);
}

void SetTerminalHeld(bool held) {
  terminalHeld = held ? 1 : 0;
}

}  // namespace songbin
