#include "ui/forms/text_box.h"

#include <algorithm>

#include "platform/basic.h"

namespace songbin {

TextBox::TextBox(CellRect rect, std::string text, std::size_t maxLength)
    : Control(rect), line_({.maxLength = maxLength, .insOverwrites = false, .escClears = false}) {
  line_.SetText(std::move(text), std::string::npos);
  KeepCursorShown();
}

void TextBox::Draw(bool focused) {
  using namespace form_colours;
  if (Framed()) DrawFrame(Rect(), kText, kBack);
  Color(kField, kFieldBack);
  PrintFitted(FieldRow(), FieldCol(), "", FieldWidth());
  if (focused && AllSelected()) Color(kFieldBack, kBack);
  const std::string& text = Text();
  const std::size_t shown = std::min(text.size() - scroll_, static_cast<std::size_t>(FieldWidth()));
  PrintFitted(FieldRow(), FieldCol(), text.substr(scroll_), static_cast<int>(shown));
}

bool TextBox::CursorAt(int& row, int& col) const {
  row = FieldRow();
  col = FieldCol() + static_cast<int>(Cursor() - scroll_);
  return true;
}

void TextBox::SetText(std::string text) {
  if (text == Text()) return;
  // Shown from its first character: the cursor at its end where the whole text fits, at its
  // start where it does not.
  const std::size_t cursor = text.size() < static_cast<std::size_t>(FieldWidth()) ? text.size() : 0;
  line_.SetText(std::move(text), cursor);
  scroll_ = 0;
  selected_ = true;
  Changed();
}

void TextBox::Changed() {
  if (onChange) onChange();
}

void TextBox::KeepCursorShown() {
  const std::size_t width = static_cast<std::size_t>(FieldWidth());
  const std::size_t cursor = Cursor();
  if (cursor < scroll_) scroll_ = cursor;
  // The cursor may stand just past the last character, in the field's last cell.
  if (cursor >= scroll_ + width) scroll_ = cursor - width + 1;
}

bool TextBox::Key(const std::string& key) {
  const bool typed = LineEditor::Typed(key);
  if (AllSelected() &&
      (typed || key == keys::kBackspace || keys::IsExtended(key, keys::kScanDel))) {
    // What is typed replaces the selected text; Backspace and Del erase it.
    line_.SetText({}, 0);
    scroll_ = 0;
    selected_ = false;
    if (!typed) {
      Changed();
      return true;
    }
  }
  const LineEditor::Outcome outcome =
      line_.Key(typed && filter ? std::string(1, filter(key[0])) : key);
  if (outcome == LineEditor::Outcome::kIgnored)
    return false;  // the form's key; the selection stays
  selected_ = false;
  KeepCursorShown();
  if (outcome == LineEditor::Outcome::kChanged) Changed();
  return true;
}

void TextBox::Press(int row, int col, std::int64_t /*nowMs*/) {
  selected_ = false;
  if (row != FieldRow()) return;
  const int offset = col - FieldCol();
  if (offset < 0 || offset >= FieldWidth()) return;
  line_.SetCursor(scroll_ + static_cast<std::size_t>(offset));
}

}  // namespace songbin
