#pragma once
#include <string>

namespace songbin {

// The directory current at start-up, drive included, and its first two characters (the drive);
// the shell puts them back after the command interpreter returns.
extern std::string StartDirectory;
extern std::string StartDrive;

// Saves the current directory in StartDirectory and its drive in StartDrive.
void SaveStartDirectory();

}  // namespace songbin
