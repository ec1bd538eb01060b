/*
 * Leads a key and a mouse press to the same onChosen call. Key goes through picking, pressing and
 * raising in one call, while the mouse spreads them over Track and Release, joined by picked_.
 */
#include "ui/forms/button_row.h"

#include "platform/screen.h"

namespace songbin {

// The rectangle spans the whole screen row, so presses beside the faces reach Track and count as
// touches.
ButtonRow::ButtonRow(int row, const std::vector<RowButton>& buttons, const ShadowedLooks& looks)
    : Control({row, 1, 1, kScreenCols}) {
  buttons_.reserve(buttons.size());
  for (const RowButton& b : buttons) {
    auto button = std::make_unique<PushButton>(row, b.column, b.caption, looks, b.skippedColumns);
    button->keys = b.keys;
    button->keyCaption = b.keyCaption;
    buttons_.push_back(std::move(button));
  }
}

void ButtonRow::Draw(bool /*focused*/) {
  for (const auto& button : buttons_) button->DrawRaised();
}

bool ButtonRow::Key(const std::string& key) {
  for (int i = 0; i < static_cast<int>(buttons_.size()); ++i) {
    const PushButton& button = Button(i);
    // When two buttons share a key, the earlier one in the list gets it.
    if (!button.IsKey(key)) continue;
    if (onPick) onPick(i);
    button.DrawPressed(WaitMode::kPause, button.keyCaption);
    button.DrawRaised(button.keyCaption);
    if (onChosen) onChosen(i);
    return true;
  }
  return false;
}

int ButtonRow::FaceAt(int row, int col) const {
  for (int i = 0; i < static_cast<int>(buttons_.size()); ++i)
    if (Button(i).HitRect().Contains(row, col)) return i;
  return -1;
}

void ButtonRow::Track(int row, int col) {
  // A drag may report a cell anywhere on the screen; other rows neither touch nor pick.
  if (row != Rect().row) return;
  touched_ = true;
  // The first face stays picked even if the pointer slides onto another.
  if (picked_ >= 0) return;
  const int index = FaceAt(row, col);
  if (index < 0) return;
  picked_ = index;
  if (onPick) onPick(index);
  Button(index).DrawPressed(pauseWhenPicked ? WaitMode::kPause : WaitMode::kNoWait);
}

void ButtonRow::Release(int /*row*/, int /*col*/) {
  // The press never came over a face, so there is nothing to choose.
  if (picked_ < 0) return;
  Button(picked_).DrawRaised();
  if (onChosen) onChosen(picked_);
}

}  // namespace songbin
