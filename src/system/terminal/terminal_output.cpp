// Presenting the shown page: cells into stdscr, ncurses writes what changed.
#include <algorithm>
#include <string>

#include "system/terminal/size_request.h"
#include "system/terminal/terminal_binding.h"

namespace songbin {

namespace {
constexpr std::int64_t kPresentGapMs = 30;
}  // namespace

void TerminalBinding::Present(const TextScreen& screen, bool waiting) {
  if (active_ && screen.Version() == version_) return;
  const std::int64_t now = MonotonicMs();
  if (!waiting && active_ && now - lastPresentMs_ < kPresentGapMs) return;
  if (!active_) TakeBack();
  lastPresentMs_ = now;
  version_ = screen.Version();
  page_ = screen.Shown();
  const int shown = screen.ShownPage();
  cursor_.row = std::clamp(screen.CursorRowOf(shown), 1, kScreenRows);
  cursor_.col = std::clamp(screen.CursorColOf(shown), 1, kScreenCols);
  cursor_.visible = screen.CursorVisible();
  cursor_.shape = screen.GetCursorShape();
  Draw();
}

void TerminalBinding::Draw() {
  if (tooSmall_) return;  // the request stays up until the terminal is large enough
  const bool shapeDue = !blockShape_.empty() && shownShape_ != cursor_.shape;
  bool changed = !drawnValid_ || shownCursor_ != cursor_ || shapeDue;
  for (int row = 0; row < kScreenRows; ++row) {
    if (drawnValid_ && page_[row] == drawn_[row]) continue;
    DrawRow(row);
    drawn_[row] = page_[row];
    changed = true;
  }
  drawnValid_ = true;
  if (!changed) return;  // rewritten but the same, as a clock redrawn within its second is
  ShowCursor();
  wrefresh(stdscr);
  if (!blockShape_.empty() && shownShape_ != cursor_.shape) {  // curs_set may have reset it
    WriteRaw(cursor_.shape == CursorShape::kBlock ? blockShape_ : normalShape_);
    shownShape_ = cursor_.shape;
  }
}

void TerminalBinding::DrawRow(int row) {
  cchar_t cells[kScreenCols];
  for (int col = 0; col < kScreenCols; ++col) {
    const Cell& cell = page_[row][col];
    const TerminalColours colours = ColoursFor(cell.fg, cell.bg, palette_);
    attr_t attrs = A_NORMAL;
    if (colours.bold) attrs |= A_BOLD;
    if (colours.blink) attrs |= A_BLINK;
    if (colours.reverse) attrs |= A_REVERSE;
    const wchar_t glyph = colours.blank ? L' ' : static_cast<wchar_t>(glyphs_[cell.ch]);
    const wchar_t text[2] = {glyph, L'\0'};
    setcchar(&cells[col], text, attrs,
             static_cast<short>(PairNumber(colours.fg, colours.bg, palette_)), nullptr);
  }
  mvwadd_wchnstr(stdscr, row, 0, cells, kScreenCols);
}

void TerminalBinding::ShowCursor() {
  wmove(stdscr, cursor_.row - 1, cursor_.col - 1);
  const bool toggle = !shownCursor_ || shownCursor_->visible != cursor_.visible;
  shownCursor_ = cursor_;
  if (!toggle) return;
  curs_set(cursor_.visible ? 1 : 0);
  // Some terminals reset the cursor's shape along with its visibility.
  if (cursor_.visible && shownShape_ == CursorShape::kBlock) shownShape_.reset();
}

void TerminalBinding::CheckSize() {
  const int rows = getmaxy(stdscr);
  const int cols = getmaxx(stdscr);
  tooSmall_ = rows < kScreenRows || cols < kScreenCols;
  werase(stdscr);
  drawnValid_ = false;
  if (tooSmall_) {
    ShowSizeRequest();
    return;
  }
  if (version_ != 0) Draw();
}

// The request in the longest form that fits the width; the narrowest form runs on over the rows
// below where even it is wider.
void TerminalBinding::ShowSizeRequest() {
  const int cols = std::max(1, getmaxx(stdscr));
  const int rows = std::max(1, getmaxy(stdscr));
  const std::string text = SizeRequestText(cols, rows);
  for (int row = 0; row < rows && row * cols < static_cast<int>(text.size()); ++row)
    mvwaddnstr(stdscr, row, 0, text.c_str() + row * cols, cols);
  curs_set(0);
  shownCursor_ = cursor_;
  shownCursor_->visible = false;
  wrefresh(stdscr);
}

}  // namespace songbin
