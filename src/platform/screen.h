#pragma once
// The PC text screen: two pages of 80 x 25 cells, a drawn page and a shown page, a cursor per
// page, current colours and a text window to which clearing and scrolling are confined.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

#include "platform/colours.h"

namespace songbin {

inline constexpr int kScreenRows = 25;
inline constexpr int kScreenCols = 80;
inline constexpr int kScreenPages = 2;

// One character cell. `fg` is 0..15, or 16..31 for the blinking form of fg - 16; `bg` is 0..15.
struct Cell {
  std::uint8_t ch = 0;
  std::uint8_t fg = 7;
  std::uint8_t bg = 0;
  bool operator==(const Cell&) const = default;
};

enum class CursorShape { kNormal, kBlock };

class TextScreen {
 public:
  using Page = std::array<std::array<Cell, kScreenCols>, kScreenRows>;

  TextScreen();

  // Pages: the page drawn on and the page shown (0 or 1); CopyPage copies one onto the other.
  void SetPages(int drawn, int shown);
  int DrawnPage() const { return drawn_; }
  int ShownPage() const { return shown_; }
  void CopyPage(int from, int to);

  // The text window: rows top..bottom. Setting it puts the drawn page's cursor at (top, 1).
  void SetWindow(int top, int bottom);
  void ResetWindow() { SetWindow(1, kScreenRows); }
  int WindowTop() const { return windowTop_; }
  int WindowBottom() const { return windowBottom_; }

  // Current colours. Setting only a foreground (steady) keeps the background, and setting only a
  // background keeps the foreground.
  void SetColor(PcColour fg);
  void SetColor(PcColour fg, PcColour bg);
  void SetColor(const Attribute& colours);
  void SetBackground(PcColour bg);
  Attribute Colours() const;
  // As a cell stores them: the foreground 0..31 (16 and above blink), the background 0..15.
  int Foreground() const { return fg_; }
  int Background() const { return bg_; }

  // The drawn page's cursor; each page keeps its own. Column 81 means "past the end of the row":
  // the next character written continues on the next row.
  void Locate(int row, int col);
  int CursorRow() const { return cursor_[drawn_].row; }
  int CursorCol() const { return cursor_[drawn_].col; }
  int CursorRowOf(int page) const { return cursor_[page].row; }
  int CursorColOf(int page) const { return cursor_[page].col; }
  void SetCursorVisible(bool visible);
  bool CursorVisible() const { return cursorVisible_; }
  void SetCursorShape(CursorShape shape);
  CursorShape GetCursorShape() const { return cursorShape_; }

  // Writes code page 437 bytes at the cursor in the current colours. Text past column 80
  // continues on the next row; a row past the window's bottom scrolls the window.
  void Print(std::string_view bytes);
  void PrintChar(std::uint8_t ch);
  // Ends a line: the cursor goes to column 1 of the next row, scrolling inside the window.
  void NewLine();
  // Moves to the next print zone: blanks up to the next column 1 more than a multiple of 14.
  void NextZone();
  // Clears the text window to blank cells (code 0) in the current colours; cursor to its top.
  void ClearWindow();
  // Writes `count` copies of `ch` from the cursor (a run of blanks or line characters).
  void Repeat(std::uint8_t ch, int count);

  // What a modal screen borrows: both pages with their cursors, the drawn and the shown page,
  // and the cursor's visibility and shape. Colours and the text window are not part of it.
  struct Snapshot {
    std::array<Page, kScreenPages> pages;
    std::array<std::pair<int, int>, kScreenPages> cursors;  // row, column
    int drawn;
    int shown;
    bool cursorVisible;
    CursorShape cursorShape;
  };
  Snapshot Save() const;
  void Restore(const Snapshot& snapshot);

  const Cell& At(int page, int row, int col) const { return pages_[page][row - 1][col - 1]; }
  const Page& GetPage(int page) const { return pages_[page]; }
  const Page& Shown() const { return pages_[shown_]; }

  // Changes whenever what the shown page looks like (cells, cursor, visibility) may have changed.
  std::uint64_t Version() const { return version_; }

  // A page as 25 UTF-8 rows joined by '\n' (code 0 shows as a blank), one row, and a row's
  // colours as two hex digits per cell ("fg bg", fg 0-v, bg 0-f).
  std::string PageText(int page) const;
  std::string RowText(int page, int row) const;
  std::string RowColours(int page, int row) const;

 private:
  struct Cursor {
    int row = 1;
    int col = 1;
  };
  void Touch(int page) {
    if (page == shown_) ++version_;
  }
  void ScrollWindow();
  void AdvanceRow();
  // Writes `count` cells from the cursor on, the i-th being cellAt(i), as Print does.
  template <typename CellAt>
  void PutRun(std::size_t count, CellAt cellAt);

  std::array<Page, kScreenPages> pages_{};
  std::array<Cursor, kScreenPages> cursor_{};
  int drawn_ = 0;
  int shown_ = 0;
  int windowTop_ = 1;
  int windowBottom_ = kScreenRows;
  int fg_ = 7;
  int bg_ = 0;
  bool cursorVisible_ = true;
  CursorShape cursorShape_ = CursorShape::kNormal;
  std::uint64_t version_ = 1;
};

}  // namespace songbin
