/*
 * Asks the installed machine's binding for the directory first, because the drive is derived from
 * it.
 */
#include "shell/shell_state.h"

#include "platform/machine.h"

namespace songbin {

std::string StartDirectory;
std::string StartDrive;

void SaveStartDirectory() {
  StartDirectory = M().binding.CurrentDirectory();
  StartDrive = M().binding.DriveOf(StartDirectory);
}

}  // namespace songbin
