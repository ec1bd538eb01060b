#include "ui/forms/control.h"

#include "platform/basic.h"

namespace songbin {

void FillCells(const CellRect& rect, int fg, int bg) {
  Color(fg, bg);
  for (int r = rect.row; r <= rect.Bottom(); ++r) {
    Locate(r, rect.col);
    PrintRepeat(0, rect.width);
  }
}

void DrawFrame(const CellRect& rect, int fg, int bg, bool doubleLine) {
  const unsigned char h = doubleLine ? 205 : 196, v = doubleLine ? 186 : 179;
  const unsigned char tl = doubleLine ? 201 : 218, tr = doubleLine ? 187 : 191;
  const unsigned char bl = doubleLine ? 200 : 192, br = doubleLine ? 188 : 217;
  Color(fg, bg);
  Locate(rect.row, rect.col);
  PrintRepeat(tl, 1);
  PrintRepeat(h, rect.width - 2);
  PrintRepeat(tr, 1);
  for (int r = rect.row + 1; r < rect.Bottom(); ++r) {
    Locate(r, rect.col);
    PrintRepeat(v, 1);
    Locate(r, rect.Right());
    PrintRepeat(v, 1);
  }
  Locate(rect.Bottom(), rect.col);
  PrintRepeat(bl, 1);
  PrintRepeat(h, rect.width - 2);
  PrintRepeat(br, 1);
}

void PrintFitted(int row, int col, const std::string& text, int width) {
  if (width <= 0) return;
  std::string shown = text.substr(0, static_cast<std::size_t>(width));
  shown.resize(static_cast<std::size_t>(width), ' ');
  Locate(row, col);
  Print(shown);
}

}  // namespace songbin
