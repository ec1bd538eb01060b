#pragma once
#include <functional>
#include <string>
#include <vector>

#include "ui/button.h"
#include "ui/forms/control.h"

namespace songbin {

// The two looks of a push button.
enum class ButtonStyle {
  kFramed,    // a caption framed three rows high (double for the form's default button)
  kShadowed,  // a one-row face between triangles over a half-block shadow (DrawButton)
};

// The colours of a shadowed button, raised and pressed (press and wait are set as it is drawn).
struct ShadowedLooks {
  ButtonOptions raised;
  ButtonOptions pressed;
};

// A push button. Framed, Space presses it while it has the focus and a click presses it when the
// button is released over it; the form presses its default button on Enter and its cancel
// button on Esc. Shadowed, the button takes the pointer on the cells of its face, less
// `skippedColumns` at its start, and owns its keys; a ButtonRow tracks the press, reads the keys
// and chooses.
class PushButton : public Control {
 public:
  PushButton(CellRect rect, std::string caption)
      : Control(rect), caption_(std::move(caption)), style_(ButtonStyle::kFramed) {}
  PushButton(int row, int column, std::string caption, const ShadowedLooks& looks,
             int skippedColumns = 0);

  void Draw(bool focused) override;
  bool Key(const std::string& key) override;
  void Press(int row, int col, std::int64_t nowMs) override;
  void Release(int row, int col) override;
  CellRect HitRect() const override;

  const std::string& Caption() const { return caption_; }
  // The letter the caption puts in brackets ("[E]dit": "E"), or "" when it has none.
  std::string HotKey() const;
  // Whether `key`, in either case, is the hot key or one of `keys`.
  bool IsKey(const std::string& key) const;
  ButtonStyle Style() const { return style_; }
  // Runs onPress.
  void Push();
  // A shadowed button drawn pressed (then `wait`), or raised; `caption` stands in for the
  // button's own where it is given.
  void DrawPressed(WaitMode wait, const std::string& caption = {}) const;
  void DrawRaised(const std::string& caption = {}) const;

  std::function<void()> onPress;
  bool isDefault = false;         // set by the form
  std::vector<std::string> keys;  // keys that press it besides its hot key (upper case)
  std::string keyCaption;         // shown while a key presses it; empty: the caption

 private:
  void DrawFramed(bool focused) const;
  void DrawShadowed(const ButtonOptions& look, const std::string& caption) const;

  std::string caption_;
  ButtonStyle style_;
  ShadowedLooks looks_{};
  int skippedColumns_ = 0;
  bool down_ = false;
};

}  // namespace songbin
