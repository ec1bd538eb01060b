#pragma once
#include <array>
#include <cstdint>
#include <string>

namespace songbin {

// The item chosen in the last PopupMenu: 1..count, or 0 (Enter with no item highlighted).
extern std::int16_t MenuChoice;

using MenuItems = std::array<std::string, 13>;

// A framed, titled list of `count` numbered items over the current screen; the highlight moves
// with the arrows, the digits and the mouse. Sets MenuChoice; the screen beneath comes back.
void PopupMenu(int count, int firstRow, int titleFlag, const std::string& title, int highlightFore,
               int highlightBack, const MenuItems& items);

}  // namespace songbin
