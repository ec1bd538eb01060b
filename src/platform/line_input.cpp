// The keyboard's line input: a line typed at the cursor and edited there with the keys of a
// LineEditor, until Enter. It runs on over the rows below as the screen's text does (scrolling
// inside the text window), and Enter moves the cursor to the start of the next line. The cursor
// shows while typing, as a block while overwriting.
#include <algorithm>

#include "platform/line_editor.h"
#include "platform/machine.h"

namespace songbin {

namespace {

// Where each character of the line stands: the line starts at the cursor and runs on over the
// rows below.
class LinePlace {
 public:
  explicit LinePlace(TextScreen& screen)
      : screen_(screen), row_(screen.CursorRow()), start_(screen.CursorCol() - 1) {}

  // Puts the cursor before character `i` of a line of `length`: past the end of a full row
  // (column 81) rather than on a row below that holds none of it yet.
  void Locate(std::size_t i, std::size_t length) const {
    const std::size_t at = start_ + i;
    if (i > 0 && i == length && at % kScreenCols == 0) {
      screen_.Locate(RowOf(at - 1), kScreenCols + 1);
    } else {
      screen_.Locate(RowOf(at), static_cast<int>(at % kScreenCols) + 1);
    }
  }

  // Writes the line from character `from` on, and blanks the cells it held beyond its end.
  void Draw(const std::string& text, std::size_t from, std::size_t oldLength) {
    Locate(from, text.size());
    std::string cells = text.substr(from);
    if (oldLength > text.size()) cells.append(oldLength - text.size(), '\0');
    if (cells.empty()) return;
    const std::size_t last = start_ + from + cells.size() - 1;
    screen_.Print(cells);
    // Writing past the window's bottom scrolled it: the line now starts higher.
    row_ -= RowOf(last) - screen_.CursorRow();
  }

 private:
  int RowOf(std::size_t at) const { return row_ + static_cast<int>(at / kScreenCols); }

  TextScreen& screen_;
  int row_;
  std::size_t start_;  // the column the line starts in, counted from 0
};

}  // namespace

std::string Keyboard::LineInput(LineRules rules) {
  TextScreen& s = machine_.screen;
  const bool wasVisible = s.CursorVisible();
  const CursorShape wasShape = s.GetCursorShape();
  LineEditor line(std::move(rules));
  LinePlace place(s);
  s.SetCursorVisible(true);
  for (;;) {
    s.SetCursorShape(line.Inserting() ? CursorShape::kNormal : CursorShape::kBlock);
    const std::string key = WaitKey();
    if (key == keys::kEnter) break;
    const std::string before = line.Text();
    const std::size_t cursorBefore = line.Cursor();
    if (line.Key(key) == LineEditor::Outcome::kChanged) {
      const std::size_t from = std::min(cursorBefore, line.Cursor());
      place.Draw(line.Text(), from, before.size());
    }
    place.Locate(line.Cursor(), line.Text().size());
  }
  place.Locate(line.Text().size(), line.Text().size());
  s.NewLine();
  s.SetCursorShape(wasShape);
  s.SetCursorVisible(wasVisible);
  return line.Text();
}

}  // namespace songbin
