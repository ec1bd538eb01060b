#pragma once
// Giving the terminal back when the program is told to stop (SIGTERM, SIGHUP, and SIGINT or
// SIGQUIT sent from outside: raw mode makes Ctrl-C an ordinary key). The handler only writes
// prepared bytes, puts back the saved terminal modes and ends the process with 128 + the signal.
#include <string>

struct termios;

namespace songbin {

// Installs the handlers, keeping `saved` as the modes to put back. Call before ncurses starts,
// so it leaves these signals alone.
void InstallStopHandlers(const termios& saved);
// Puts the earlier handlers back.
void RemoveStopHandlers();
// The bytes that undo what the program switched on in the terminal (mouse tracking, cursor
// shape, alternate screen), and whether the program holds the terminal now.
void SetStopResetBytes(const std::string& bytes);
void SetTerminalHeld(bool held);

}  // namespace songbin
