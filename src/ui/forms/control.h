#pragma once
// The base of the forms kit's controls: a rectangle of cells on the screen, drawing, keys and
// the left mouse button, hit-tested in cells.
#include <cstdint>
#include <string>

#include "platform/colours.h"
#include "ui/palette.h"

namespace songbin {

// A rectangle of cells; rows and columns counted from 1.
struct CellRect {
  int row = 1;
  int col = 1;
  int height = 1;
  int width = 1;
  int Bottom() const { return row + height - 1; }
  int Right() const { return col + width - 1; }
  bool Contains(int r, int c) const {
    return r >= row && r <= Bottom() && c >= col && c <= Right();
  }
};

// Two presses on the same item closer together than this are a double click.
inline constexpr std::int64_t kDoubleClickMs = 500;

class Control {
 public:
  explicit Control(CellRect rect) : rect_(rect) {}
  virtual ~Control() = default;
  Control(const Control&) = delete;
  Control& operator=(const Control&) = delete;

  const CellRect& Rect() const { return rect_; }
  virtual bool Focusable() const { return true; }
  virtual void Draw(bool focused) = 0;
  // Where the text cursor shows while the control has the focus; false: hidden.
  virtual bool CursorAt(int& /*row*/, int& /*col*/) const { return false; }
  // A key while the control has the focus; true when the control used it.
  virtual bool Key(const std::string& /*key*/) { return false; }
  // The left button went down, or up, on a cell of HitRect(); `nowMs` tells double clicks.
  virtual void Press(int /*row*/, int /*col*/, std::int64_t /*nowMs*/) {}
  virtual void Release(int /*row*/, int /*col*/) {}
  // The pointer, with the left button still down, polled at a cell (anywhere) after Press.
  virtual void Drag(int /*row*/, int /*col*/) {}
  // True when a left button held down takes the control as it comes over the control's cells,
  // as a press there would (the hand-drawn screens look at the pointer at every poll).
  virtual bool TakesHeldPointer() const { return false; }
  // The cells that take the mouse; an open drop-down reaches beyond its rectangle.
  virtual CellRect HitRect() const { return rect_; }
  // Drawn last and hit first, over the other controls (an open drop-down).
  virtual bool Overlaying() const { return false; }
  // The focus arrives, or moves elsewhere.
  virtual void Focus() {}
  virtual void Blur() {}

 private:
  CellRect rect_;
};

// Helpers for drawing controls.
void FillCells(const CellRect& rect, PcColour fg, PcColour bg);
// The lines of a frame: single, double, or mixed (double down the sides, single across).
enum class FrameStyle { kSingle, kDouble, kMixed };
// A frame around the edge of `rect`, in `fg` on `bg`; the inside is left as it is.
void DrawFrame(const CellRect& rect, PcColour fg, PcColour bg,
               FrameStyle style = FrameStyle::kSingle);
// A line across the frame at `row`, joined to its sides.
void DrawFrameDivider(const CellRect& rect, int row, FrameStyle style);
// The shadow of a framed box: full blocks in `fg` on `bg`, two columns right of the box from its
// second row down to one row below it, and that row from the box's third column.
void DrawBoxShadow(const CellRect& rect, PcColour fg, PcColour bg);
// `text` from (row, col), cut or padded with blanks to `width` cells.
void PrintFitted(int row, int col, const std::string& text, int width);

}  // namespace songbin
