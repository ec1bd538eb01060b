#pragma once

namespace songbin {

// The closing screen: the maker's notice in a double-line box, shown for 4 seconds or until a
// key is pressed; then the data file is closed. Returns the program's exit status (0).
int ExitScreen();

}  // namespace songbin
