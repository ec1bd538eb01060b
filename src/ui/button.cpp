// One push button: a one-row face with the caption between triangles and a half-block shadow,
// drawn raised or pressed.
#include "ui/button.h"

#include "platform/basic.h"
#include "ui/mouse.h"

namespace songbin {

namespace {

// Draws a button over two rows, from its label's width. DrawButton paints it raised, pressed, or
// raised and then pressed, and waits only after a pressed drawing. Both drawings cover the same
// cells, so one replaces the other without clearing the screen first.
constexpr unsigned char kFullBlock = 219;
constexpr unsigned char kUpperHalf = 223;
constexpr unsigned char kLowerHalf = 220;
constexpr char kLeftTriangle = 17;
constexpr char kRightTriangle = 16;

// How long a pressed button stays pressed when no mouse release is awaited.
constexpr int kPressPauseMs = 80;

// Adds four characters to the caption, so "OK" gives a width of 6.
std::string Label(const std::string& caption) {
  return std::string(1, kLeftTriangle) + " " + caption + " " + std::string(1, kRightTriangle);
}

void DrawFace(int row, int column, const std::string& label, PcColour faceColour,
              PcColour textColour) {
  Color(faceColour);
  Locate(row, column);
  PrintRepeat(kFullBlock, static_cast<int>(label.size()));
  Color(textColour, faceColour);
  Locate(row, column);
  Print(label);
}

// With width 6 at column 10, the face takes columns 10 to 15 and the shadow 11 to 16 on the row
// below, with a lower half block at column 16 beside the face.
void DrawRaised(int row, int column, const std::string& label, const ButtonOptions& o) {
  const int width = static_cast<int>(label.size());
  Color(o.shadow, o.back);
  Locate(row + 1, column + 1);
  PrintRepeat(kUpperHalf, width);
  Locate(row, column + width);
  PrintRepeat(kLowerHalf, 1);
  DrawFace(row, column, label, o.face, o.text);
}

void DrawPressed(int row, int column, const std::string& label, const ButtonOptions& o) {
  const int width = static_cast<int>(label.size());
  Color(o.back);
  Locate(row, column);
  // One cell more than the face, to wipe both its old first column and the shadow beside it before
  // the face moves one column right.
  PrintRepeat(kFullBlock, width + 1);
  Locate(row + 1, column + 1);
  PrintRepeat(kFullBlock, width);
  DrawFace(row, column + 1, label, o.face, o.text);
}

void WaitAfterPress(WaitMode wait) {
  if (wait == WaitMode::kLeftRelease) {
    WaitForLeftRelease();
  } else if (wait == WaitMode::kPause) {
    M().clock.Pause(kPressPauseMs);
  }
}

}  // namespace

// Leaves out the shadow's extra column.
int ButtonFaceWidth(const std::string& caption) {
  return static_cast<int>(Label(caption).size());
}

void DrawButton(int row, int column, const std::string& caption, const ButtonOptions& options) {
  const std::string label = Label(caption);
  if (options.press != PressState::kPressed) {
    DrawRaised(row, column, label, options);
    // A state that is neither kRaised nor kPressed goes on from here, showing the button go down.
    if (options.press == PressState::kRaised) return;
  }
  DrawPressed(row, column, label, options);
  WaitAfterPress(options.wait);
}

}  // namespace songbin
