#pragma once
// The mouse interface: one gate to the mouse driver, with show, hide and poll. Positions are the
// driver's units, 8 per character cell counted from 0: row r, column c reads vertical 8(r-1),
// horizontal 8(c-1). Without a driver every operation does nothing.
#include <cstdint>

namespace songbin {

struct MouseRegisters {
  std::int16_t ax = 0, bx = 0, cx = 0, dx = 0;
};

// Module state; reset at start-up.
extern bool MouseChecked;
extern bool MousePresent;
extern std::uint16_t ButtonState;

void MouseDriver(MouseRegisters& regs);
void MouseShow();
void MouseHide();
// Vertical and horizontal position, and each button: -1 down, 0 up.
void MousePoll(int& vertical, int& horizontal, int& left, int& right);
// The kind of the current video mode (0 for the 80-column colour text mode).
int QueryScreenMode();
// The kind of a video BIOS mode: 3 -> 0, 4 -> 1, 6 -> 2, 13 -> 7, 14 -> 8, 15 -> 10, 16 -> 9,
// 17 -> 11, 18 -> 12, 19 -> 13, any other -> 3.
int ScreenNumberOfMode(int videoMode);

void ResetMouseState();

// The pointer in cells: the cell under it (counted from 1) and whether each button is down.
struct MouseCell {
  int row = 1;
  int col = 1;
  bool left = false;
  bool right = false;
};
MouseCell MousePollCell();
// Polls until the left button is up (at once without a mouse).
void WaitForLeftRelease();

}  // namespace songbin
