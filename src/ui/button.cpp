// One push button: a one-row face with the caption between triangles and a half-block shadow,
// drawn raised or pressed.
#include "ui/button.h"

#include "platform/basic.h"
#include "ui/mouse.h"

namespace songbin {

namespace {

constexpr unsigned char kFullBlock = 219;
constexpr unsigned char kUpperHalf = 223;
constexpr unsigned char kLowerHalf = 220;
constexpr char kLeftTriangle = 17;
constexpr char kRightTriangle = 16;

// How long a pressed button stays pressed when no mouse release is awaited.
constexpr int kPressPauseMs = 80;

std::string Label(const std::string& caption) {
  return std::string(1, kLeftTriangle) + " " + caption + " " + std::string(1, kRightTriangle);
}

void DrawFace(int row, int column, const std::string& label, int faceColour, int textColour) {
  Color(faceColour);
  Locate(row, column);
  PrintRepeat(kFullBlock, static_cast<int>(label.size()));
  Color(textColour, faceColour);
  Locate(row, column);
  Print(label);
}

void DrawRaised(int row, int column, const std::string& label, int backColour, int faceColour,
                int textColour, int shadowColour) {
  const int width = static_cast<int>(label.size());
  Color(shadowColour, backColour);
  Locate(row + 1, column + 1);
  PrintRepeat(kUpperHalf, width);
  Locate(row, column + width);
  PrintRepeat(kLowerHalf, 1);
  DrawFace(row, column, label, faceColour, textColour);
}

void DrawPressed(int row, int column, const std::string& label, int backColour, int faceColour,
                 int textColour) {
  const int width = static_cast<int>(label.size());
  Color(backColour);
  Locate(row, column);
  PrintRepeat(kFullBlock, width + 1);
  Locate(row + 1, column + 1);
  PrintRepeat(kFullBlock, width);
  DrawFace(row, column + 1, label, faceColour, textColour);
}

void WaitAfterPress(int waitMode) {
  if (waitMode == 1) {
    WaitForLeftRelease();
  } else if (waitMode == 0) {
    M().clock.Pause(kPressPauseMs);
  }
}

}  // namespace

void DrawButton(int row, int column, const std::string& caption, int backColour, int faceColour,
                int textColour, int shadowColour, int pressState, int waitMode) {
  const std::string label = Label(caption);
  if (pressState != 1) {
    DrawRaised(row, column, label, backColour, faceColour, textColour, shadowColour);
    if (pressState == 0) return;
  }
  DrawPressed(row, column, label, backColour, faceColour, textColour);
  WaitAfterPress(waitMode);
}

}  // namespace songbin
