#pragma once
#include <string>

#include "ui/forms/control.h"

namespace songbin {

// A line of text that takes no focus.
class Label : public Control {
 public:
  Label(CellRect rect, std::string text) : Control(rect), text_(std::move(text)) {}
  bool Focusable() const override { return false; }
  void Draw(bool focused) override;
  void SetText(std::string text) { text_ = std::move(text); }
  const std::string& Text() const { return text_; }

 private:
  std::string text_;
};

}  // namespace songbin
