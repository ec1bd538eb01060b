#pragma once
// Pointer events for what the terminal library reports of the mouse.
#include <vector>

#include "platform/binding.h"

namespace songbin {

// One mouse report as getmouse gives it: the cell counted from 0, and the ncurses button bits.
struct MouseReport {
  int y = 0;
  int x = 0;
  unsigned long bstate = 0;
};

// The pointer events of one report, in the order they happened, each with the cell counted from
// 1 (kept on the 80 x 25 screen) and the buttons held after it (bit 0 left, bit 1 right).
// `held` carries the held buttons from one report to the next: motion reports say nothing of
// them. A click (press and release in one report) is two events; a report that changes no button
// still moves the pointer, so it is one event.
std::vector<InputEvent> PointerEvents(const MouseReport& report, unsigned& held);

}  // namespace songbin
