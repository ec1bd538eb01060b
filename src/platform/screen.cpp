/*
 * Models the text screen in memory and draws nothing itself. The writing methods store cells at
 * the drawn page's cursor, while AdvanceRow and ScrollWindow handle the ends of rows and of the
 * window. Colours and the window are shared by both pages. Changes to a page go through Touch,
 * which raises the version only for the shown page, so drawing on the hidden one goes unnoticed
 * until it is shown.
 */
#include "platform/screen.h"

#include <algorithm>

#include "text/codepage.h"
#include "text/numbers.h"

namespace songbin {

namespace {
int Clamp(int v, int lo, int hi) {
  return std::max(lo, std::min(hi, v));
}
}  // namespace

TextScreen::TextScreen() {
  for (auto& page : pages_)
    for (auto& row : page) row.fill(Cell{});
}

void TextScreen::SetPages(int drawn, int shown) {
  drawn_ = Clamp(drawn, 0, kScreenPages - 1);
  int newShown = Clamp(shown, 0, kScreenPages - 1);
  // Compared before shown_ is overwritten: switching pages changes the picture though no cell was
  // touched.
  if (newShown != shown_) ++version_;
  shown_ = newShown;
}

// Copies cells only; the target page keeps its own cursor. The page numbers are used as indexes
// unchecked, so they must be 0 or 1.
void TextScreen::CopyPage(int from, int to) {
  if (from == to) return;
  pages_[to] = pages_[from];
  Touch(to);
}

TextScreen::Snapshot TextScreen::Save() const {
  Snapshot s{pages_, {}, drawn_, shown_, cursorVisible_, cursorShape_};
  for (int p = 0; p < kScreenPages; ++p) s.cursors[p] = {cursor_[p].row, cursor_[p].col};
  return s;
}

void TextScreen::Restore(const Snapshot& s) {
  pages_ = s.pages;
  for (int p = 0; p < kScreenPages; ++p) cursor_[p] = {s.cursors[p].first, s.cursors[p].second};
  drawn_ = s.drawn;
  shown_ = s.shown;
  cursorVisible_ = s.cursorVisible;
  cursorShape_ = s.cursorShape;
  ++version_;
}

void TextScreen::SetWindow(int top, int bottom) {
  top = Clamp(top, 1, kScreenRows);
  // Clamped against the corrected top, so the window has at least one row: (10, 5) becomes 10..10.
  bottom = Clamp(bottom, top, kScreenRows);
  windowTop_ = top;
  windowBottom_ = bottom;
  Locate(top, 1);
}

void TextScreen::SetColor(PcColour fg) {
  fg_ = Clamp(fg, 0, 15);
}

void TextScreen::SetColor(PcColour fg, PcColour bg) {
  SetColor(Attribute{.fore = fg, .back = bg});
}

void TextScreen::SetColor(const Attribute& colours) {
  SetColor(colours.fore);
  // Must follow SetColor, whose clamp to 0..15 leaves a steady colour.
  if (colours.blink) fg_ += kBlinking;
  SetBackground(colours.back);
}

void TextScreen::SetBackground(PcColour bg) {
  bg_ = Clamp(bg, 0, 15);
}

Attribute TextScreen::Colours() const {
  return {.fore = static_cast<PcColour>(fg_ % kBlinking),
          .back = static_cast<PcColour>(bg_),
          .blink = fg_ >= kBlinking};
}

void TextScreen::Locate(int row, int col) {
  cursor_[drawn_].row = Clamp(row, 1, kScreenRows);
  cursor_[drawn_].col = Clamp(col, 1, kScreenCols + 1);
  Touch(drawn_);
}

void TextScreen::SetCursorVisible(bool visible) {
  if (visible != cursorVisible_) ++version_;
  cursorVisible_ = visible;
}

void TextScreen::SetCursorShape(CursorShape shape) {
  if (shape != cursorShape_) ++version_;
  cursorShape_ = shape;
}

void TextScreen::ScrollWindow() {
  auto& page = pages_[drawn_];
  // Rows count from 1 but the array from 0, so this moves row r + 1 into row r. The top row is
  // lost, and a one-row window skips the loop and is just blanked.
  for (int r = windowTop_; r < windowBottom_; ++r) page[r - 1] = page[r];
  page[windowBottom_ - 1].fill(
      Cell{0, static_cast<std::uint8_t>(fg_), static_cast<std::uint8_t>(bg_)});
  Touch(drawn_);
}

void TextScreen::AdvanceRow() {
  Cursor& c = cursor_[drawn_];
  // Only the window's bottom row scrolls. A cursor below the window moves down freely and stays on
  // row 25 once there: with window 1..20, row 22 goes to 23.
  if (c.row == windowBottom_) {
    ScrollWindow();
  } else if (c.row < kScreenRows) {
    ++c.row;
  }
  c.col = 1;
}

void TextScreen::PrintChar(std::uint8_t ch) {
  Cursor& c = cursor_[drawn_];
  // The wrap waits for the next character, so filling column 80 of the bottom row doesn't scroll
  // by itself.
  if (c.col > kScreenCols) AdvanceRow();
  pages_[drawn_][c.row - 1][c.col - 1] =
      Cell{ch, static_cast<std::uint8_t>(fg_), static_cast<std::uint8_t>(bg_)};
  ++c.col;
  Touch(drawn_);
}

// A row's worth at a time: the scan writes its progress line once per record, and the dialogs
// fill their boxes with runs of one character.
template <typename CellAt>
void TextScreen::PutRun(std::size_t count, CellAt cellAt) {
  for (std::size_t done = 0; done < count;) {
    Cursor& c = cursor_[drawn_];
    if (c.col > kScreenCols) AdvanceRow();
    // At least 1, as the wrap above has left column 81, so the loop always advances. Ten cells
    // from column 75 split into 6 here and 4 on the next row.
    const std::size_t n = std::min(count - done, static_cast<std::size_t>(kScreenCols + 1 - c.col));
    Cell* cell = &pages_[drawn_][c.row - 1][c.col - 1];
    // The index counts from the start of the whole run, not of this row, so text carries on where
    // the last row broke off.
    for (std::size_t i = 0; i < n; ++i) cell[i] = cellAt(done + i);
    c.col += static_cast<int>(n);
    done += n;
  }
  Touch(drawn_);
}

void TextScreen::Print(std::string_view bytes) {
  const auto fg = static_cast<std::uint8_t>(fg_), bg = static_cast<std::uint8_t>(bg_);
  PutRun(bytes.size(), [&](std::size_t i) {
    return Cell{static_cast<std::uint8_t>(bytes[i]), fg, bg};
  });
}

void TextScreen::Repeat(std::uint8_t ch, int count) {
  if (count <= 0) return;
  const Cell cell{ch, static_cast<std::uint8_t>(fg_), static_cast<std::uint8_t>(bg_)};
  PutRun(static_cast<std::size_t>(count), [cell](std::size_t) { return cell; });
}

void TextScreen::NewLine() {
  AdvanceRow();
  // AdvanceRow reports a change only when it scrolls; a plain cursor move has to be reported here.
  Touch(drawn_);
}

void TextScreen::NextZone() {
  Cursor& c = cursor_[drawn_];
  if (c.col > kScreenCols) AdvanceRow();
  // Cut off at the row's end: column 71 gets 10 blanks rather than 14, leaving the cursor at 81
  // without wrapping.
  Repeat(' ', std::min(BlanksToNextZone(c.col), kScreenCols + 1 - c.col));
}

void TextScreen::ClearWindow() {
  auto& page = pages_[drawn_];
  const Cell blank{0, static_cast<std::uint8_t>(fg_), static_cast<std::uint8_t>(bg_)};
  for (int r = windowTop_; r <= windowBottom_; ++r) page[r - 1].fill(blank);
  Locate(windowTop_, 1);
}

std::string TextScreen::RowText(int page, int row) const {
  std::string out;
  for (const Cell& cell : pages_[page][row - 1])
    AppendUtf8(out, Cp437ToUnicode(cell.ch == 0 ? ' ' : cell.ch));
  return out;
}

std::string TextScreen::PageText(int page) const {
  std::string out;
  for (int r = 1; r <= kScreenRows; ++r) {
    out += RowText(page, r);
    if (r < kScreenRows) out += '\n';
  }
  return out;
}

std::string TextScreen::RowColours(int page, int row) const {
  static const char* kDigits = "0123456789abcdefghijklmnopqrstuv";
  std::string out;
  for (const Cell& cell : pages_[page][row - 1]) {
    // The masks keep the index inside the 32 digits; a cell with foreground 23 on background 1
    // gives "n1".
    out += kDigits[cell.fg & 31];
    out += kDigits[cell.bg & 15];
  }
  return out;
}

}  // namespace songbin
