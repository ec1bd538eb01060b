#pragma once
#include <functional>
#include <string>

#include "platform/line_editor.h"
#include "ui/forms/control.h"

namespace songbin {

// A one-line text box, framed when its rectangle is three rows high. It signals every change of
// its text (the program's own changes included) and lets the program replace each typed
// character before it is inserted. It edits with the line editor's keys, Ins and Esc left to the
// form: Left, Right, Home, End, Backspace, Del; a click puts the cursor under the pointer. A text
// the program put there, or found when the focus arrives, is selected: the first character typed
// replaces it, Backspace or Del erases it, and a cursor key or a click keeps it.
class TextBox : public Control {
 public:
  TextBox(CellRect rect, std::string text = {}, std::size_t maxLength = 255);

  void Draw(bool focused) override;
  bool CursorAt(int& row, int& col) const override;
  bool Key(const std::string& key) override;
  void Press(int row, int col, std::int64_t nowMs) override;
  void Focus() override { selected_ = true; }

  const std::string& Text() const { return line_.Text(); }
  // Replaces the whole text, shown from its first character (the cursor at its end when it
  // fits); signals a change when it differs.
  void SetText(std::string text);
  std::size_t Cursor() const { return line_.Cursor(); }
  bool AllSelected() const { return selected_ && !Text().empty(); }
  void SelectAll() { selected_ = true; }

  std::function<void()> onChange;
  // Each typed character passes through here before it is inserted.
  std::function<char(char)> filter;

 private:
  bool Framed() const { return Rect().height >= 3; }
  int FieldRow() const { return Framed() ? Rect().row + 1 : Rect().row; }
  int FieldCol() const { return Framed() ? Rect().col + 1 : Rect().col; }
  int FieldWidth() const { return Framed() ? Rect().width - 2 : Rect().width; }
  void Changed();
  void KeepCursorShown();

  LineEditor line_;
  std::size_t scroll_ = 0;  // the first character shown
  bool selected_ = true;    // the whole text is selected
};

}  // namespace songbin
