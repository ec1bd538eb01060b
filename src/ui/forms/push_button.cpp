/*
 * Draws a button in either of its styles and funnels its activations into Push, which runs onPress
 * if one is set. For the mouse, Press only marks the button as down, and Release pushes it if the
 * pointer is still inside.
 */
#include "ui/forms/push_button.h"

#include <algorithm>

#include "platform/basic.h"
#include "text/codepage.h"

namespace songbin {

PushButton::PushButton(int row, int column, std::string caption, const ShadowedLooks& looks,
                       int skippedColumns)
    : Control({row, column, 1, ButtonFaceWidth(caption)}),
      caption_(std::move(caption)),
      style_(ButtonStyle::kShadowed),
      looks_(looks),
      skippedColumns_(skippedColumns) {}

CellRect PushButton::HitRect() const {
  CellRect cells = Rect();
  cells.col += skippedColumns_;
  cells.width -= skippedColumns_;
  return cells;
}

void PushButton::Draw(bool focused) {
  if (style_ == ButtonStyle::kShadowed)
    DrawRaised();
  else
    DrawFramed(focused);
}

void PushButton::DrawFramed(bool focused) const {
  using namespace form_colours;
  DrawFrame(Rect(), kText, kBack, isDefault ? FrameStyle::kDouble : FrameStyle::kSingle);
  const int inner = Rect().width - 2;
  const int len = std::min(inner, static_cast<int>(caption_.size()));
  const int left = (inner - len) / 2;
  Color(kText, down_ ? kIdleChosenBack : kBack);
  // Fills the whole inside first, so the focus colours set below cover just the caption. In a
  // button 10 wide, "OK" gets 3 blanks before it.
  PrintFitted(Rect().row + 1, Rect().col + 1, std::string(static_cast<std::size_t>(left), ' '),
              inner);
  Locate(Rect().row + 1, Rect().col + 1 + left);
  if (focused) Color(kFocusCaption, kChosenBack);
  Print(caption_.substr(0, static_cast<std::size_t>(len)));
}

void PushButton::DrawShadowed(const ButtonOptions& look, const std::string& caption) const {
  DrawButton(Rect().row, Rect().col, caption.empty() ? caption_ : caption, look);
}

void PushButton::DrawPressed(WaitMode wait, const std::string& caption) const {
  // Works on a copy, so the stored looks keep their own press and wait values.
  ButtonOptions look = looks_.pressed;
  look.press = PressState::kPressed;
  look.wait = wait;
  DrawShadowed(look, caption);
}

void PushButton::DrawRaised(const std::string& caption) const {
  ButtonOptions look = looks_.raised;
  look.press = PressState::kRaised;
  DrawShadowed(look, caption);
}

std::string PushButton::HotKey() const {
  const std::size_t open = caption_.find('[');
  // Only the first bracket counts, and it must enclose exactly one character: "[E]dit" gives "E",
  // "[F1] Help" gives nothing.
  if (open == std::string::npos || open + 2 >= caption_.size() || caption_[open + 2] != ']')
    return {};
  return UpperCase(caption_.substr(open + 1, 1));
}

bool PushButton::IsKey(const std::string& key) const {
  const std::string upper = UpperCase(key);
  // The test for an empty key matters because HotKey is also empty for a caption without brackets,
  // and the two would match.
  return (!upper.empty() && upper == HotKey()) || std::ranges::find(keys, upper) != keys.end();
}

bool PushButton::Key(const std::string& key) {
  if (key != " ") return false;
  Push();
  return true;
}

void PushButton::Press(int /*row*/, int /*col*/, std::int64_t /*nowMs*/) {
  down_ = true;
}

void PushButton::Release(int row, int col) {
  const bool wasDown = down_;
  // Cleared before Push, so the button is already up when onPress runs; releasing outside the
  // rectangle cancels the press.
  down_ = false;
  if (wasDown && Rect().Contains(row, col)) Push();
}

void PushButton::Push() {
  if (onPress) onPress();
}

}  // namespace songbin
