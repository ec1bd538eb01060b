#include "ui/forms/text_box.h"

#include <algorithm>

#include "platform/basic.h"

namespace songbin {

TextBox::TextBox(CellRect rect, std::string text, std::size_t maxLength)
    : Control(rect), text_(std::move(text)), maxLength_(maxLength), cursor_(text_.size()) {
  KeepCursorShown();
}

void TextBox::Draw(bool focused) {
  using namespace form_colours;
  if (Framed()) DrawFrame(Rect(), kText, kBack);
  Color(kField, kFieldBack);
  PrintFitted(FieldRow(), FieldCol(), "", FieldWidth());
  if (focused && AllSelected()) Color(kFieldBack, kBack);
  const std::size_t shown =
      std::min(text_.size() - scroll_, static_cast<std::size_t>(FieldWidth()));
  PrintFitted(FieldRow(), FieldCol(), text_.substr(scroll_), static_cast<int>(shown));
}

bool TextBox::CursorAt(int& row, int& col) const {
  row = FieldRow();
  col = FieldCol() + static_cast<int>(cursor_ - scroll_);
  return true;
}

void TextBox::SetText(std::string text) {
  if (text == text_) return;
  text_ = std::move(text);
  // Shown from its first character: the cursor at its end where the whole text fits, at its
  // start where it does not.
  scroll_ = 0;
  cursor_ = text_.size() < static_cast<std::size_t>(FieldWidth()) ? text_.size() : 0;
  selected_ = true;
  Changed();
}

void TextBox::Changed() {
  if (onChange) onChange();
}

void TextBox::KeepCursorShown() {
  const std::size_t width = static_cast<std::size_t>(FieldWidth());
  if (cursor_ < scroll_) scroll_ = cursor_;
  // The cursor may stand just past the last character, in the field's last cell.
  if (cursor_ >= scroll_ + width) scroll_ = cursor_ - width + 1;
}

bool TextBox::Key(const std::string& key) {
  const bool printable =
      key.size() == 1 && static_cast<unsigned char>(key[0]) >= 32 && key[0] != 127;
  if (AllSelected() &&
      (printable || key == keys::kBackspace || keys::IsExtended(key, keys::kScanDel))) {
    // What is typed replaces the selected text; Backspace and Del erase it.
    text_.clear();
    cursor_ = scroll_ = 0;
    selected_ = false;
    if (!printable) {
      Changed();
      return true;
    }
  }
  const bool wasSelected = selected_;
  selected_ = false;
  if (keys::IsExtended(key, keys::kScanLeft)) {
    if (cursor_ > 0) --cursor_;
  } else if (keys::IsExtended(key, keys::kScanRight)) {
    if (cursor_ < text_.size()) ++cursor_;
  } else if (keys::IsExtended(key, keys::kScanHome)) {
    cursor_ = 0;
  } else if (keys::IsExtended(key, keys::kScanEnd)) {
    cursor_ = text_.size();
  } else if (key == keys::kBackspace) {
    if (cursor_ == 0) return true;
    text_.erase(--cursor_, 1);
    KeepCursorShown();
    Changed();
    return true;
  } else if (keys::IsExtended(key, keys::kScanDel)) {
    if (cursor_ == text_.size()) return true;
    text_.erase(cursor_, 1);
    Changed();
    return true;
  } else if (printable) {
    if (text_.size() >= maxLength_) {
      Beep();
      return true;
    }
    const char ch = filter ? filter(key[0]) : key[0];
    text_.insert(cursor_++, 1, ch);
    KeepCursorShown();
    Changed();
    return true;
  } else {
    selected_ = wasSelected;  // not a key for the text box
    return false;
  }
  KeepCursorShown();
  return true;
}

void TextBox::Press(int row, int col, std::int64_t /*nowMs*/) {
  selected_ = false;
  if (row != FieldRow()) return;
  const int offset = col - FieldCol();
  if (offset < 0 || offset >= FieldWidth()) return;
  cursor_ = std::min(text_.size(), scroll_ + static_cast<std::size_t>(offset));
}

}  // namespace songbin
