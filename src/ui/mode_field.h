#pragma once
#include <string>

namespace songbin {

// The mode field of the status header: row 3, columns 44 to 50, between "Current mode: " and
// "Current time: ".
inline constexpr int kModeFieldRow = 3;
inline constexpr int kModeFieldColumn = 44;

// Writes the running operation's mode text ("MAIN   ", "LOAD  " ...) into the mode field in light
// grey on blue, over the previous text.
void WriteModeField(const std::string& text);

}  // namespace songbin
