/*
 * Draws the shared pieces of boxes and fields by moving the text cursor and printing runs of
 * characters. The fill, frame and shadow helpers set the colours themselves; the divider and
 * PrintFitted print in whatever colours are current.
 */
#include "ui/forms/control.h"

#include "platform/basic.h"

namespace songbin {

void FillCells(const CellRect& rect, PcColour fg, PcColour bg) {
  Color(fg, bg);
  for (int r = rect.row; r <= rect.Bottom(); ++r) {
    Locate(r, rect.col);
    PrintRepeat(0, rect.width);
  }
}

namespace {

struct FrameChars {
  unsigned char across, down, topLeft, topRight, bottomLeft, bottomRight, dividerLeft, dividerRight;
};

// The numbers follow the order of FrameChars' fields. The single style leaves the switch and takes
// the last return.
constexpr FrameChars CharsOf(FrameStyle style) {
  switch (style) {
    case FrameStyle::kDouble:
      return {205, 186, 201, 187, 200, 188, 204, 185};
    case FrameStyle::kMixed:
      return {196, 186, 214, 183, 211, 189, 199, 182};
    case FrameStyle::kSingle:
      break;
  }
  return {196, 179, 218, 191, 192, 217, 195, 180};
}

// One row of a frame: its left character, the line across, its right character.
void FrameRow(const CellRect& rect, int row, unsigned char left, unsigned char fill,
              unsigned char right) {
  Locate(row, rect.col);
  PrintRepeat(left, 1);
  // The two end characters take a cell each, so the rectangle must be at least 2 wide.
  PrintRepeat(fill, rect.width - 2);
  PrintRepeat(right, 1);
}

}  // namespace

void DrawFrame(const CellRect& rect, PcColour fg, PcColour bg, FrameStyle style) {
  const FrameChars c = CharsOf(style);
  Color(fg, bg);
  FrameRow(rect, rect.row, c.topLeft, c.across, c.topRight);
  // Only the rows between the first and last are drawn here, and only their two side cells, which
  // leaves the inside untouched.
  for (int r = rect.row + 1; r < rect.Bottom(); ++r) {
    Locate(r, rect.col);
    PrintRepeat(c.down, 1);
    Locate(r, rect.Right());
    PrintRepeat(c.down, 1);
  }
  FrameRow(rect, rect.Bottom(), c.bottomLeft, c.across, c.bottomRight);
}

void DrawFrameDivider(const CellRect& rect, int row, FrameStyle style) {
  const FrameChars c = CharsOf(style);
  FrameRow(rect, row, c.dividerLeft, c.across, c.dividerRight);
}

void DrawBoxShadow(const CellRect& rect, PcColour fg, PcColour bg) {
  constexpr unsigned char kFullBlock = 219;
  Color(fg, bg);
  // For a box on rows 9 to 15 and columns 20 to 60, this fills columns 61 and 62 on rows 10 to 16;
  // the run below then covers columns 22 to 62 of row 16.
  for (int r = rect.row + 1; r <= rect.Bottom() + 1; ++r) {
    Locate(r, rect.Right() + 1);
    PrintRepeat(kFullBlock, 2);
  }
  Locate(rect.Bottom() + 1, rect.col + 2);
  PrintRepeat(kFullBlock, rect.width);
}

void PrintFitted(int row, int col, const std::string& text, int width) {
  // A negative width would turn into a huge size in the casts below.
  if (width <= 0) return;
  std::string shown = text.substr(0, static_cast<std::size_t>(width));
  shown.resize(static_cast<std::size_t>(width), ' ');
  Locate(row, col);
  Print(shown);
}

}  // namespace songbin
