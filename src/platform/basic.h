#pragma once
// The machine's everyday operations as free functions, so widgets and operations read like the
// screens they draw: locate, colour, print, poll.
#include <string>
#include <string_view>

#include "platform/colours.h"
#include "platform/machine.h"

namespace songbin {

inline TextScreen& Screen() {
  return M().screen;
}
inline void Locate(int row, int col) {
  M().screen.Locate(row, col);
}
// The current colours; a foreground alone keeps the background, and ColorBackground keeps the
// foreground.
inline void Color(PcColour fg) {
  M().screen.SetColor(fg);
}
inline void Color(PcColour fg, PcColour bg) {
  M().screen.SetColor(fg, bg);
}
inline void Color(const Attribute& attribute) {
  M().screen.SetColor(attribute);
}
inline void ColorBackground(PcColour bg) {
  M().screen.SetBackground(bg);
}
// Writes text (code page 437 bytes) at the cursor; no line end.
inline void Print(std::string_view text) {
  M().screen.Print(text);
}
// Writes text and ends the line.
inline void PrintLine(std::string_view text = {}) {
  M().screen.Print(text);
  M().screen.NewLine();
}
inline void PrintRepeat(unsigned char ch, int count) {
  M().screen.Repeat(ch, count);
}
inline void ClearWindow() {
  M().screen.ClearWindow();
}
inline void ViewPrint(int top, int bottom) {
  M().screen.SetWindow(top, bottom);
}
inline void ViewPrintAll() {
  M().screen.ResetWindow();
}
inline void ScreenPages(int drawn, int shown) {
  M().screen.SetPages(drawn, shown);
}
inline void CopyPage(int from, int to) {
  M().screen.CopyPage(from, to);
}
inline void ShowCursor(bool visible) {
  M().screen.SetCursorVisible(visible);
}

inline std::string InKey() {
  return M().keyboard.InKey();
}
inline std::string WaitKey() {
  return M().keyboard.WaitKey();
}
inline std::string LineInput(LineRules rules = {}) {
  return M().keyboard.LineInput(std::move(rules));
}
// Lets the F10 trap in between the steps of a long loop.
inline void ServicePoint() {
  M().keyboard.ServicePoint();
}

inline void Tone(int hz, double ticks) {
  M().speaker.Tone(hz, ticks);
}
inline void Beep() {
  M().speaker.Bell();
}

}  // namespace songbin
