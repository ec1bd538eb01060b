#pragma once
// What creating and loading share: a data file name as the file system holds it, and the
// capacity check with its recovery.
#include <string>

namespace songbin {

// The file system's name for a name typed in code page 437: as UTF-8, and where no file of
// exactly that name exists but one differs from it only in case, that one.
std::string NameOnDisk(const std::string& typed);

// The current file as a path and as the name shown.
struct CurrentNames {
  std::string file, name;
};
CurrentNames TakeCurrentNames();

// Opens CurrentFile (created empty when missing) and counts it; above the capacity, blanks row
// 25, makes the default file current and says "File too large". The data file is closed on every
// way out; "Error! File Corrupted" and "Error! Bad file mode/name" report the failures of the
// file system this recovers from, and after one of them `previous` is current again: a name
// that could not be opened never stays current, where the next operation would end the program.
// A file another program holds is waited for; given up (Esc), "NAME is held by another program"
// is said and `previous` is current again.
void OpenAndCheckCapacity(const CurrentNames& previous);

}  // namespace songbin
