/*
 * Gives the terminal back when a signal ends the program. Ordinary code stores the reset bytes,
 * the saved modes and the held flag ahead of time, because a handler may do very little itself.
 * Both handlers go through the same restoring step, which acts only while the flag is set; a stop
 * signal then exits, while a crash signal is passed on to the earlier handling.
 */
#include "system/terminal/terminal_signals.h"

#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>

namespace songbin {

namespace {

constexpr int kStopSignals[] = {SIGTERM, SIGHUP, SIGINT, SIGQUIT};
constexpr int kCrashSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
constexpr std::size_t kResetCapacity = 512;

// Read by the handler, so plain storage written only while the handlers cannot run.
char resetBytes[kResetCapacity];
std::size_t resetLength = 0;
termios savedModes;
volatile sig_atomic_t terminalHeld = 0;
struct sigaction previous[std::size(kStopSignals)];
struct sigaction previousCrash[std::size(kCrashSignals)];
// The crash handler's own stack, so that it runs even when the stack has overflowed.
alignas(16) char crashStack[64 * 1024];
bool installed = false;

// With block true, old receives the previous mask; with block false, old is the mask put back. The
// two calls must therefore come as a pair sharing one sigset_t.
void BlockStopSignals(bool block, sigset_t& old) {
  sigset_t set;
  sigemptyset(&set);
  for (int sig : kStopSignals) sigaddset(&set, sig);
  sigprocmask(block ? SIG_BLOCK : SIG_SETMASK, block ? &set : &old, block ? &old : nullptr);
}

// Only async-signal-safe calls: write and tcsetattr.
void GiveTerminalBack() {
  if (!terminalHeld) return;
  // Cleared before the work, so a crash during the restore does not start it again.
  terminalHeld = 0;
  std::size_t done = 0;
  while (done < resetLength) {
    ssize_t n = write(STDOUT_FILENO, resetBytes + done, resetLength - done);
    if (n <= 0) break;
    done += static_cast<std::size_t>(n);
  }
  tcsetattr(STDIN_FILENO, TCSANOW, &savedModes);
}

void OnStop(int sig) {
  GiveTerminalBack();
  // _exit skips atexit functions and static destructors, which may not run inside a handler.
  // SIGTERM, 15 on Linux, gives status 143.
  _exit(128 + sig);
}

// The earlier handling is put back and the signal raised again: a fault repeats when the
// handler returns, a raised signal is delivered then.
void OnCrash(int sig) {
  GiveTerminalBack();
  for (std::size_t i = 0; i < std::size(kCrashSignals); ++i)
    if (kCrashSignals[i] == sig) sigaction(sig, &previousCrash[i], nullptr);
  raise(sig);
}

void InstallCrashHandlers() {
  stack_t current{};
  // An alternate stack that is already set, such as a sanitizer's, is kept; SA_ONSTACK works with
  // either.
  if (sigaltstack(nullptr, &current) == 0 && (current.ss_flags & SS_DISABLE) != 0) {
    stack_t own{};
    own.ss_sp = crashStack;
    own.ss_size = sizeof crashStack;
    sigaltstack(&own, nullptr);
  }
  struct sigaction action;
  std::memset(&action, 0, sizeof action);
  action.sa_handler = OnCrash;
  action.sa_flags = SA_ONSTACK;
  sigfillset(&action.sa_mask);
  for (std::size_t i = 0; i < std::size(kCrashSignals); ++i)
    sigaction(kCrashSignals[i], &action, &previousCrash[i]);
}

}  // namespace

void InstallStopHandlers(const termios& saved) {
  // Copied before the first sigaction, so a handler finds the modes filled in.
  savedModes = saved;
  struct sigaction action;
  std::memset(&action, 0, sizeof action);
  action.sa_handler = OnStop;
  sigfillset(&action.sa_mask);
  for (std::size_t i = 0; i < std::size(kStopSignals); ++i)
    sigaction(kStopSignals[i], &action, &previous[i]);
  InstallCrashHandlers();
  installed = true;
}

void StopAsHangUp() {
  sigset_t all, old;
  sigfillset(&all);
  sigprocmask(SIG_BLOCK, &all, &old);
  OnStop(SIGHUP);
  // OnStop has already exited; this line lets the compiler see that a noreturn function does not
  // return.
  _exit(128 + SIGHUP);
}

void RemoveStopHandlers() {
  // Without a prior install the saved actions are empty, and putting them back would overwrite the
  // real ones.
  if (!installed) return;
  terminalHeld = 0;
  for (std::size_t i = 0; i < std::size(kStopSignals); ++i)
    sigaction(kStopSignals[i], &previous[i], nullptr);
  for (std::size_t i = 0; i < std::size(kCrashSignals); ++i)
    sigaction(kCrashSignals[i], &previousCrash[i], nullptr);
  installed = false;
}

void SetStopResetBytes(const std::string& bytes) {
  sigset_t old;
  BlockStopSignals(true, old);
  // Anything past 512 bytes is cut off. Length and bytes change while stop signals are blocked, so
  // OnStop cannot see one without the other.
  resetLength = std::min(bytes.size(), kResetCapacity);
  std::memcpy(resetBytes, bytes.data(), resetLength);
  BlockStopSignals(false, old);
}

void SetTerminalHeld(bool held) {
  terminalHeld = held ? 1 : 0;
}

}  // namespace songbin
