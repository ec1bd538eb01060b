#pragma once
// A modal framed window with a title, drawn over the screen as it is (a modal overlay gives the
// screen back however the form ends). It holds controls in their tab order: Tab and Shift-Tab
// move the focus, Enter presses the default button and Esc the cancel button wherever the focus
// is, and the left mouse button goes to the control under the pointer, hit-tested in cells.
#include <optional>
#include <string>
#include <vector>

#include "platform/screen.h"
#include "ui/forms/control.h"
#include "ui/forms/push_button.h"

namespace songbin {

class Form {
 public:
  // `outer`: the window's cells, frame included. The client area is the inside of the frame.
  Form(std::string title, CellRect outer);
  // A window of `height` x `width` cells centred on the screen.
  static CellRect Centred(int height, int width);

  // A rectangle in the client area, from its 0-based row and column.
  CellRect Place(int row, int col, int height, int width) const;
  const CellRect& Outer() const { return outer_; }

  // Controls are added in their tab order; labels take no focus.
  void Add(Control& control);
  void SetDefaultButton(PushButton& button);
  void SetCancelButton(PushButton& button);
  void SetFocus(Control& control);
  Control* Focused() const { return focused_; }

  // Shows the form and runs it until Close.
  void Run();
  void Close() { open_ = false; }
  bool IsOpen() const { return open_; }

  // One step of the form, for Run and for tests: a key, or the left button down or up on a cell.
  void HandleKey(const std::string& key);
  void HandlePress(int row, int col);
  void HandleRelease(int row, int col);
  // Draws the window and its controls on the drawn page, over the screen as it was when the form
  // was first drawn: what an open drop-down covered beyond the window comes back when it shuts.
  void Draw();

 private:
  void MoveFocus(int step);
  Control* ControlAt(int row, int col) const;

  std::string title_;
  CellRect outer_;
  std::vector<Control*> controls_;
  Control* focused_ = nullptr;
  Control* pressed_ = nullptr;
  PushButton* default_ = nullptr;
  PushButton* cancel_ = nullptr;
  bool open_ = false;
  std::optional<TextScreen::Snapshot> backdrop_;
};

}  // namespace songbin
