#pragma once
#include <string>

namespace songbin {

// The directory current at start-up, and its drive: the mount point of the file system that
// holds it. The shell makes both current again after the command interpreter returns.
extern std::string StartDirectory;
extern std::string StartDrive;

// Saves the current directory in StartDirectory and its drive in StartDrive.
void SaveStartDirectory();

}  // namespace songbin
