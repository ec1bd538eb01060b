#pragma once
#include <string>

namespace songbin {

// Draws one push button: a one-row face with the caption between triangles, and a half-block
// shadow. pressState: 0 raised, 1 pressed, other raised then pressed. waitMode after a pressed
// drawing: 1 wait for the left mouse button to be up, 0 a short pause, other no wait.
void DrawButton(int row, int column, const std::string& caption, int backColour, int faceColour,
                int textColour, int shadowColour, int pressState, int waitMode);

}  // namespace songbin
