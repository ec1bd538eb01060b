#pragma once
#include <string>

#include "platform/colours.h"

namespace songbin {

// How DrawButton draws the face: raised, pressed, or raised and then pressed.
enum class PressState { kRaised, kPressed, kRaisedThenPressed };
// What follows a pressed drawing: a short pause, waiting for the left mouse button to be up,
// or nothing.
enum class WaitMode { kPause, kLeftRelease, kNoWait };

// The colours of a shadowed button and how it is drawn.
struct ButtonOptions {
  PcColour back = kBlack;    // the screen around the button
  PcColour face = kBlack;    // the face's blocks
  PcColour text = kBlack;    // the caption, on the face
  PcColour shadow = kBlack;  // the half-block shadow of a raised button
  PressState press = PressState::kRaised;
  WaitMode wait = WaitMode::kNoWait;
};

// Draws one shadowed push button: a one-row face with the caption between triangles, and a
// half-block shadow; pressed, the face moves one column right and the shadow goes.
void DrawButton(int row, int column, const std::string& caption, const ButtonOptions& options);

// The cells of a shadowed button's face (the caption between triangles).
int ButtonFaceWidth(const std::string& caption);

}  // namespace songbin
