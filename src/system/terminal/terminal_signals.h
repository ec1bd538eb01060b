#pragma once
// Giving the terminal back when the program is told to stop (SIGTERM, SIGHUP, and SIGINT or
// SIGQUIT sent from outside: raw mode makes Ctrl-C an ordinary key). The handler only writes
// prepared bytes, puts back the saved terminal modes and ends the process with 128 + the signal.
// A crash (SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT) gives the terminal back the same way and
// then goes on as it would have without the program's handler, so it still ends the process
// (with a core dump, or a sanitizer's report, where there would have been one).
#include <string>

struct termios;

namespace songbin {

// Installs the handlers, keeping `saved` as the modes to put back. Call before ncurses starts,
// so it leaves these signals alone.
void InstallStopHandlers(const termios& saved);
// Ends the program as SIGHUP does (the terminal has gone away without one).
[[noreturn]] void StopAsHangUp();
// Puts the earlier handlers back.
void RemoveStopHandlers();
// The bytes that undo what the program switched on in the terminal (mouse tracking, cursor
// shape, alternate screen), and whether the program holds the terminal now.
void SetStopResetBytes(const std::string& bytes);
void SetTerminalHeld(bool held);

}  // namespace songbin
