#include "shell/shell_to_system.h"

#include "platform/basic.h"
#include "shell/shell_state.h"

namespace songbin {

void ShellToSystem() {
  ViewPrintAll();
  ClearWindow();
  PrintLine("Type 'EXIT' to return to Program");
  Binding& system = M().binding;
  system.Present(Screen(), true);
  system.RunCommandInterpreter();
  system.ChangeDirectory(StartDrive);
  system.ChangeDirectory(StartDirectory);
}

}  // namespace songbin
