#pragma once
#include <array>
#include <cstdint>
#include <string>

#include "platform/colours.h"

namespace songbin {

// The item chosen in the last PopupMenu: 1..count, or 0 (Enter with no item highlighted).
extern std::int16_t MenuChoice;

using MenuItems = std::array<std::string, 13>;

// How many items the menu shows, where item 1 stands (the menu takes rows firstRow - 3 to
// firstRow + count + 1), and the colours of its highlight bar (highlightFore is the title's too).
// titleFlag has no effect: the title box is always drawn.
struct MenuOptions {
  int count = 1;
  int firstRow = 10;
  int titleFlag = 0;
  PcColour highlightFore = kYellow;
  PcColour highlightBack = kBlue;
};

// A framed, titled list of numbered items over the current screen; the highlight moves with the
// arrows, the digits and the mouse. Sets MenuChoice; the screen beneath comes back.
// PopupMenu("Main Menu", kMainMenu, {.count = 8, .firstRow = 10})
void PopupMenu(const std::string& title, const MenuItems& items, const MenuOptions& options);

}  // namespace songbin
