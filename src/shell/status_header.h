#pragma once
#include <string>

namespace songbin {

// Draws the main screen's frame: the screen cleared to blue, the banner on row 1, the current
// file, an empty mode field and the time on row 3 between double lines, a single line on row 24
// and an empty hint bar on row 25. Leaves the whole screen as the text window and the colours
// black on light grey.
void StatusHeader();
// The current file's name as the header shows it: whole up to 14 characters, else shortened to
// 14 (its start, "...", its end) so that it ends before column 29.
std::string HeaderFileName(const std::string& name);

}  // namespace songbin
