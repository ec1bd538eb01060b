#pragma once
#include <functional>
#include <string>

#include "ui/forms/control.h"

namespace songbin {

// A push button: a framed caption three rows high (a double frame for the form's default
// button). Space presses it while it has the focus; a click presses it when the button is
// released over it. The form presses its default button on Enter and its cancel button on Esc.
class PushButton : public Control {
 public:
  PushButton(CellRect rect, std::string caption) : Control(rect), caption_(std::move(caption)) {}

  void Draw(bool focused) override;
  bool Key(const std::string& key) override;
  void Press(int row, int col, std::int64_t nowMs) override;
  void Release(int row, int col) override;

  const std::string& Caption() const { return caption_; }
  // Runs onPress.
  void Push();

  std::function<void()> onPress;
  bool isDefault = false;  // set by the form

 private:
  std::string caption_;
  bool down_ = false;
};

}  // namespace songbin
