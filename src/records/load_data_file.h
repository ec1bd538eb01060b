#pragma once
#include <string>

#include "records/open_checked.h"

namespace songbin {

// Lets the user pick a data file in the file dialog and makes it current; a file of more than
// 32000 records is refused and the default file becomes current.
void LoadDataFile();
// The capacity check after a confirmed choice; `path` is a copy of CurrentFile, and `previous`
// the file current before, which a reported failure makes current again.
void OpenChosenFile(const std::string& path, const CurrentNames& previous);
// Makes the file at `path` (the file system's bytes, UTF-8) current as a confirmed choice does:
// CurrentFile is the path, CurrentFileName what follows its last "/", as code page 437.
void MakeFileCurrent(const std::string& path);

}  // namespace songbin
