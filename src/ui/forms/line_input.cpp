#include "ui/forms/line_input.h"

#include <algorithm>

#include "platform/basic.h"
#include "ui/forms/line_editor.h"

namespace songbin {

namespace {

// Where each character of the line stands: the line starts at the cursor and runs on over the
// rows below.
class LinePlace {
 public:
  LinePlace() : row_(Screen().CursorRow()), start_(Screen().CursorCol() - 1) {}

  // Puts the cursor before character `i` of a line of `length`: past the end of a full row
  // (column 81) rather than on a row below that holds none of it yet.
  void Locate(std::size_t i, std::size_t length) const {
    const std::size_t at = start_ + i;
    if (i > 0 && i == length && at % kScreenCols == 0) {
      songbin::Locate(RowOf(at - 1), kScreenCols + 1);
    } else {
      songbin::Locate(RowOf(at), static_cast<int>(at % kScreenCols) + 1);
    }
  }

  // Writes the line from character `from` on, and blanks the cells it held beyond its end.
  void Draw(const std::string& text, std::size_t from, std::size_t oldLength) {
    Locate(from, text.size());
    std::string cells = text.substr(from);
    if (oldLength > text.size()) cells.append(oldLength - text.size(), '\0');
    if (cells.empty()) return;
    const std::size_t last = start_ + from + cells.size() - 1;
    Print(cells);
    // Writing past the window's bottom scrolled it: the line now starts higher.
    row_ -= RowOf(last) - Screen().CursorRow();
  }

 private:
  int RowOf(std::size_t at) const { return row_ + static_cast<int>(at / kScreenCols); }

  int row_;
  std::size_t start_;  // the column the line starts in, counted from 0
};

}  // namespace

std::string EditedLineInput(std::size_t maxLength,
                            std::function<bool(const std::string&)> accepts) {
  TextScreen& s = Screen();
  const bool wasVisible = s.CursorVisible();
  const CursorShape wasShape = s.GetCursorShape();
  LineEditor line(maxLength);
  line.accepts = std::move(accepts);
  LinePlace place;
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
