#pragma once
// The user's command interpreter, run as a child process on POSIX systems, set up so that
// typing EXIT in capitals leaves it as exit does, with the user's own start-up files still read.
#include <string>

namespace songbin {

// The user's command interpreter: $SHELL, else /bin/sh.
std::string UserShell();

// Where the interpreter reads and writes: this process's standard streams unless told otherwise.
struct ShellStreams {
  int input = 0;
  int output = 1;
  int error = 2;
};

// Runs `shell` interactively with no command and waits until it ends; returns its wait status.
// bash reads a start-up file that reads ~/.bashrc and then defines EXIT; every other shell is
// given one through ENV (sh, dash, ksh, bash as sh read it) that reads the user's own ENV file
// first. Meanwhile SIGINT, SIGQUIT and SIGTSTP are ignored here (those keys are the shell's);
// the shell starts with every signal at its default and none blocked; afterwards the terminal on
// `streams.input`, if it is one, has this process in its foreground again. SystemError when the
// shell cannot be started.
int RunInteractiveShell(const std::string& shell, ShellStreams streams = {});

}  // namespace songbin
