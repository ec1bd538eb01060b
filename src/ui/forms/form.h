#pragma once
// A modal framed window with a title, drawn over the screen as it is (a modal overlay gives the
// screen back however the form ends). It holds controls in their tab order: Tab and Shift-Tab
// move the focus, Enter presses the default button and Esc the cancel button wherever the focus
// is, and the left mouse button goes to the control under the pointer, hit-tested in cells.
#include <optional>
#include <string>

#include "platform/screen.h"
#include "ui/forms/control.h"
#include "ui/forms/push_button.h"
#include "ui/forms/view.h"

namespace songbin {

class Form : public View {
 public:
  // `outer`: the window's cells, frame included. The client area is the inside of the frame.
  Form(std::string title, CellRect outer);
  // A window of `height` x `width` cells centred on the screen.
  static CellRect Centred(int height, int width);

  // A rectangle in the client area, from its 0-based row and column.
  CellRect Place(int row, int col, int height, int width) const;
  const CellRect& Outer() const { return outer_; }

  void SetDefaultButton(PushButton& button);
  void SetCancelButton(PushButton& button);

  // Shows the form over the screen, in its own modal overlay, and runs it until Close; returns
  // the result it was closed with.
  int Run() override;

  // Draws the window and its controls on the drawn page, over the screen as it was when the form
  // was first drawn: what an open drop-down covered beyond the window comes back when it shuts.
  void Draw() override;

 protected:
  void UnusedKey(const std::string& key) override;
  // Keys are read while the left button is held too.
  bool ReadsKeys(const MouseCell& /*pointer*/) const override { return true; }

 private:
  std::string title_;
  CellRect outer_;
  PushButton* default_ = nullptr;
  PushButton* cancel_ = nullptr;
  std::optional<TextScreen::Snapshot> backdrop_;
};

}  // namespace songbin
