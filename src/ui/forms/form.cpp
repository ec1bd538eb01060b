/*
 * Runs a titled, framed window on top of View: Run saves the screen beneath and starts the loop,
 * Draw repaints backdrop, frame, controls and cursor in that order, and UnusedKey handles focus
 * moves and the default and cancel buttons.
 */
#include "ui/forms/form.h"

#include "platform/basic.h"
#include "ui/modal_overlay.h"

namespace songbin {

Form::Form(std::string title, CellRect outer) : title_(std::move(title)), outer_(outer) {
  RedrawAfterEvents();
}

CellRect Form::Centred(int height, int width) {
  // Eleven rows on a 25-row screen start at row 8, with seven free above and below.
  return {(kScreenRows - height) / 2 + 1, (kScreenCols - width) / 2 + 1, height, width};
}

CellRect Form::Place(int row, int col, int height, int width) const {
  return {outer_.row + 1 + row, outer_.col + 1 + col, height, width};
}

void Form::SetDefaultButton(PushButton& button) {
  // Only the address is kept, so the button must outlive its use by the form.
  default_ = &button;
  button.isDefault = true;
}

void Form::SetCancelButton(PushButton& button) {
  cancel_ = &button;
}

void Form::UnusedKey(const std::string& key) {
  if (key == keys::kTab) {
    MoveFocus(1);
  } else if (keys::IsExtended(key, keys::kScanBackTab)) {
    MoveFocus(-1);
  } else if (key == keys::kEnter && default_ != nullptr) {
    default_->Push();
  } else if (key == keys::kEsc && cancel_ != nullptr) {
    cancel_->Push();
  }
}

void Form::Draw() {
  using namespace form_colours;
  // The first Draw of a run saves what lies beneath; later ones put it back, wiping anything drawn
  // outside the frame.
  if (backdrop_)
    M().screen.Restore(*backdrop_);
  else
    backdrop_ = M().screen.Save();
  FillCells(outer_, kText, kBack);
  DrawFrame(outer_, kText, kBack, FrameStyle::kDouble);
  const std::string title = " " + title_ + " ";
  Color(kTitle, kTitleBack);
  Locate(outer_.row, outer_.col + (outer_.width - static_cast<int>(title.size())) / 2);
  Print(title);
  View::Draw();
  int row = 0, col = 0;
  const bool cursor = Focused() != nullptr && Focused()->CursorAt(row, col);
  // Printing moves the cursor, so it is placed last.
  if (cursor) Locate(row, col);
  ShowCursor(cursor);
}

int Form::Run() {
  const ModalOverlay overlay;
  // Without this a second run would restore the screen of the first.
  backdrop_.reset();
  return View::Run();
}

}  // namespace songbin
