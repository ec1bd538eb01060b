#pragma once
// The mouse: the pointer polled in cells, shown and hidden. Whether a mouse is there is looked at
// once per run, by the first call of any operation; without one every operation does nothing.
namespace songbin {

// Module state; reset at start-up.
extern bool MouseChecked;
extern bool MousePresent;

// The pointer in cells: the cell under it (counted from 1) and whether each button is down.
struct MouseCell {
  int row = 1;
  int col = 1;
  bool left = false;
  bool right = false;
};

// The pointer shows while a screen waits and hides while it draws.
void MouseShow();
void MouseHide();
// The pointer now; without a mouse, both buttons up.
MouseCell MousePoll();
// Polls until the left button is up (at once without a mouse).
void WaitForLeftRelease();

void ResetMouseState();

}  // namespace songbin
