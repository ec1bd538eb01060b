/*
 * Puts the platform's pointer behind a presence check whose answer is kept in two globals, so
 * showing, hiding and polling ask the platform for it only once until the state is reset.
 */
#include "ui/mouse.h"

#include "platform/machine.h"

namespace songbin {

bool MouseChecked = false;
bool MousePresent = false;

namespace {

// The one-time presence check; true when the mouse may be used.
bool Usable() {
  if (!MouseChecked) {
    MousePresent = M().pointer.Present();
    MouseChecked = true;
  }
  return MousePresent;
}

}  // namespace

void MouseShow() {
  if (Usable()) M().pointer.SetVisible(true);
}

void MouseHide() {
  if (Usable()) M().pointer.SetVisible(false);
}

MouseCell MousePoll() {
  if (!Usable()) return {};
  const PointerState state = M().pointer.Poll();
  return {state.row, state.col, (state.buttons & 1u) != 0, (state.buttons & 2u) != 0};
}

void WaitForLeftRelease() {
  while (MousePoll().left) {
  }
}

// Clearing the checked flag makes the next operation look for the mouse again.
void ResetMouseState() {
  MouseChecked = false;
  MousePresent = false;
}

}  // namespace songbin
