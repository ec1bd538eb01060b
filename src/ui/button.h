#pragma once
#include <string>

namespace songbin {

// How DrawButton draws the face: raised, pressed, or raised and then pressed.
enum class PressState { kRaised, kPressed, kRaisedThenPressed };
// What follows a pressed drawing: a short pause, waiting for the left mouse button to be up,
// or nothing.
enum class WaitMode { kPause, kLeftRelease, kNoWait };

// The colours of a shadowed button and how it is drawn.
struct ButtonOptions {
  int back = 0;    // the screen around the button
  int face = 0;    // the face's blocks
  int text = 0;    // the caption, on the face
  int shadow = 0;  // the half-block shadow of a raised button
  PressState press = PressState::kRaised;
  WaitMode wait = WaitMode::kNoWait;
};

// Draws one shadowed push button: a one-row face with the caption between triangles, and a
// half-block shadow; pressed, the face moves one column right and the shadow goes.
void DrawButton(int row, int column, const std::string& caption, const ButtonOptions& options);

// The cells of a shadowed button's face (the caption between triangles).
int ButtonFaceWidth(const std::string& caption);

}  // namespace songbin
