#pragma once
// The request shown while the terminal is smaller than the PC screen.
#include <string>

namespace songbin {

// The request for a terminal of `cols` x `rows`: the longest of its forms that fits `cols`
// columns ("Please enlarge the terminal to 80 x 25 (now 49 x 20)", then shorter ones down to
// "80x25"). Below 5 columns it is "80x25", to be shown over as many rows as it takes.
std::string SizeRequestText(int cols, int rows);

}  // namespace songbin
