#pragma once
// One line of text edited as a line input edits it: Left, Right, Home and End move the cursor,
// Backspace deletes the character before it and Del the one under it, Ins switches between
// inserting (the start) and overwriting, Esc clears the line. A character past the greatest
// length, or a change the line's rule refuses, sounds the bell and leaves the line as it was.
#include <cstddef>
#include <functional>
#include <string>

namespace songbin {

class LineEditor {
 public:
  explicit LineEditor(std::size_t maxLength = 255) : maxLength_(maxLength) {}

  enum class Outcome {
    kIgnored,  // not an editing key (Enter, Tab, other control and extended keys)
    kMoved,    // the cursor moved, or nothing was there to change
    kChanged,  // the text changed
    kRefused,  // the bell sounded; nothing changed
  };
  Outcome Key(const std::string& key);

  const std::string& Text() const { return text_; }
  std::size_t Cursor() const { return cursor_; }
  bool Inserting() const { return inserting_; }

  // Whether a text the line would hold after a change is allowed; a change to one it refuses is
  // not made. Empty: every text is.
  std::function<bool(const std::string&)> accepts;

 private:
  Outcome Change(std::string text, std::size_t cursor);

  std::size_t maxLength_;
  std::string text_;
  std::size_t cursor_ = 0;
  bool inserting_ = true;
};

}  // namespace songbin
