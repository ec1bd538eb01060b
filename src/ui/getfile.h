#pragma once
// The file-selection dialog: a framed "Select a File" window in which the user picks an existing
// file by drive, directory and name, or types a name, a directory or a pattern.
#include <cstdint>
#include <string>

namespace songbin {

// -1 when the last Getfile accepted a file (its path then in the file name it was handed), 0
// when it was cancelled.
extern std::int16_t FileChosen;
// What the file-name box holds, and so how OK reads it.
enum class NameFrom : std::int16_t {
  kTyped = 0,     // text typed into it
  kFileList = 1,  // a file picked in the file list
  kPattern = 2,   // the file list's pattern
};
extern NameFrom NameSource;

// Shows the dialog modally. Starts in the directory of `currentFile` (the current directory
// when it has none) and writes the accepted file's full path into it.
void Getfile(std::string& currentFile);

}  // namespace songbin
