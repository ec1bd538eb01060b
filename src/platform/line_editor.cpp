/*
 * Turns one key at a time into a cursor move or an edit of a single line, and tells the caller
 * which it was. Key hands each edit as a complete new line to Change, which asks the rule before
 * replacing text and cursor together, so a refusal leaves both as they were. SetText and SetCursor
 * skip the rule and only clamp the cursor.
 */
#include "platform/line_editor.h"

#include <algorithm>

#include "platform/basic.h"

namespace songbin {

void LineEditor::SetText(std::string text, std::size_t cursor) {
  text_ = std::move(text);
  SetCursor(cursor);
}

void LineEditor::SetCursor(std::size_t cursor) {
  cursor_ = std::min(cursor, text_.size());
}

LineEditor::Outcome LineEditor::Change(std::string text, std::size_t cursor) {
  if (rules_.accepts && !rules_.accepts(text)) {
    Beep();
    return Outcome::kRefused;
  }
  text_ = std::move(text);
  cursor_ = cursor;
  return Outcome::kChanged;
}

LineEditor::Outcome LineEditor::Key(const std::string& key) {
  using keys::IsExtended;
  if (IsExtended(key, keys::kScanLeft)) {
    if (cursor_ > 0) --cursor_;
  } else if (IsExtended(key, keys::kScanRight)) {
    if (cursor_ < text_.size()) ++cursor_;
  } else if (IsExtended(key, keys::kScanHome)) {
    cursor_ = 0;
  } else if (IsExtended(key, keys::kScanEnd)) {
    cursor_ = text_.size();
  } else if (IsExtended(key, keys::kScanIns) && rules_.insOverwrites) {
    inserting_ = !inserting_;
  } else if (IsExtended(key, keys::kScanDel)) {
    if (cursor_ < text_.size()) return Change(std::string(text_).erase(cursor_, 1), cursor_);
  } else if (key == keys::kBackspace) {
    if (cursor_ > 0) return Change(std::string(text_).erase(cursor_ - 1, 1), cursor_ - 1);
  } else if (key == keys::kEsc && rules_.escClears) {
    if (!text_.empty()) return Change({}, 0);
  } else if (Typed(key)) {
    std::string text = text_;
    // At the end there is nothing to overwrite, so the character is added in either mode and the
    // length limit applies. Overwriting further left keeps the length, hence no check there.
    if (inserting_ || cursor_ == text.size()) {
      if (text.size() >= rules_.maxLength) {
        Beep();
        return Outcome::kRefused;
      }
      text.insert(cursor_, 1, key[0]);
    } else {
      text[cursor_] = key[0];
    }
    return Change(std::move(text), cursor_ + 1);
  } else {
    return Outcome::kIgnored;
  }
  return Outcome::kMoved;
}

}  // namespace songbin
