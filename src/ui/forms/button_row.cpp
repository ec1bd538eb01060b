#include "ui/forms/button_row.h"

#include "platform/screen.h"
#include "ui/button.h"

namespace songbin {

ButtonRow::ButtonRow(int row, std::vector<RowButton> buttons, ButtonLook raised, ButtonLook pressed)
    : Control({row, 1, 1, kScreenCols}),
      row_(row),
      buttons_(std::move(buttons)),
      raised_(raised),
      pressed_(pressed) {}

void ButtonRow::DrawLook(int index, const std::string& caption, const ButtonLook& look,
                         int pressState, int waitMode) const {
  const RowButton& b = buttons_[static_cast<std::size_t>(index)];
  DrawButton(row_, b.column, caption.empty() ? b.caption : caption, look.back, look.face, look.text,
             look.shadow, pressState, waitMode);
}

void ButtonRow::Draw(bool /*focused*/) {
  for (int i = 0; i < static_cast<int>(buttons_.size()); ++i) DrawLook(i, {}, raised_, 0, 0);
}

int ButtonRow::FaceAt(int col) const {
  for (int i = 0; i < static_cast<int>(buttons_.size()); ++i) {
    const RowButton& b = buttons_[static_cast<std::size_t>(i)];
    const int width = static_cast<int>(b.caption.size()) + 4;
    if (col >= b.column + b.skippedColumns && col < b.column + width) return i;
  }
  return -1;
}

void ButtonRow::Track(int row, int col) {
  if (row != row_) return;
  touched_ = true;
  if (picked_ >= 0) return;
  const int index = FaceAt(col);
  if (index < 0) return;
  picked_ = index;
  if (onPick) onPick(index);
  DrawLook(index, {}, pressed_, 1, pauseWhenPicked ? 0 : 2);
}

void ButtonRow::Release(int /*row*/, int /*col*/) {
  if (picked_ < 0) return;
  DrawLook(picked_, {}, raised_, 0, 0);
  if (onChosen) onChosen(picked_);
}

void ButtonRow::Animate(int index, const std::string& caption) {
  DrawLook(index, caption, pressed_, 1, 0);
  DrawLook(index, caption, raised_, 0, 0);
}

}  // namespace songbin
