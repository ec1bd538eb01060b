#include "shell/shell_to_system.h"

#include "platform/basic.h"
#include "shell/shell_state.h"
#include "storage/error.h"
#include "text/codepage.h"

namespace songbin {

void ShellToSystem() {
  ViewPrintAll();
  ClearWindow();
  PrintLine("Type 'EXIT' to return to Program");
  Binding& system = M().binding;
  const std::string shell = system.UserShell();
  system.Present(Screen(), true);
  try {
    system.RunCommandInterpreter(shell);
  } catch (const SystemError& failure) {
    // A SHELL that cannot be started must not close the user's database: the system's own
    // interpreter stands in, and the line under the hand-over text says so.
    if (shell == kStandInShell) throw;
    PrintLine(Utf8ToCp437(shell) + " cannot be started (" + ErrorMessage(failure.code()) + "); " +
              kStandInShell + " instead");
    system.Present(Screen(), true);
    system.RunCommandInterpreter(kStandInShell);
  }
  system.ChangeDirectory(StartDrive);
  system.ChangeDirectory(StartDirectory);
}

}  // namespace songbin
