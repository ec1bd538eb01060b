#pragma once
// One line of text edited as the PC's line input edits it: Left, Right, Home and End move the
// cursor, Backspace deletes the character before it and Del the one under it, Ins switches
// between inserting (the start) and overwriting, Esc clears the line. A character past the
// greatest length, or a change the line's rule refuses, sounds the bell and leaves the line as it
// was. The keyboard's line input and the forms' text box both edit with it.
#include <cstddef>
#include <functional>
#include <string>

namespace songbin {

// What one line allows: its greatest length, whether Ins and Esc are its keys (a form's text box
// leaves Esc to the form's Cancel button and does not overwrite), and a rule on the whole line.
struct LineRules {
  std::size_t maxLength = 255;
  bool insOverwrites = true;  // Ins switches between inserting and overwriting
  bool escClears = true;      // Esc empties the line
  // Whether a text the line would hold after a change is allowed; a change to one it refuses is
  // not made. Empty: every text is.
  std::function<bool(const std::string&)> accepts = {};
};

class LineEditor {
 public:
  explicit LineEditor(LineRules rules = {}) : rules_(std::move(rules)) {}

  enum class Outcome {
    kIgnored,  // not an editing key (Enter, Tab, other control and extended keys)
    kMoved,    // the cursor moved, or nothing was there to change
    kChanged,  // the text changed
    kRefused,  // the bell sounded; nothing changed
  };
  Outcome Key(const std::string& key);
  // A key that types a character (any but the control characters and the extended keys).
  static bool Typed(const std::string& key) {
    return key.size() == 1 && static_cast<unsigned char>(key[0]) >= 32;
  }

  const std::string& Text() const { return text_; }
  std::size_t Cursor() const { return cursor_; }
  bool Inserting() const { return inserting_; }
  // The program's own changes: no rule or length applies. The cursor stays within the text.
  void SetText(std::string text, std::size_t cursor);
  void SetCursor(std::size_t cursor);

 private:
  Outcome Change(std::string text, std::size_t cursor);

  LineRules rules_;
  std::string text_;
  std::size_t cursor_ = 0;
  bool inserting_ = true;
};

}  // namespace songbin
