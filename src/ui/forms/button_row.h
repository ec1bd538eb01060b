#pragma once
// A row of shadowed push buttons, as the message dialog and the record browser show them. Each
// button owns its keys: the letter its caption puts in brackets ("[N]ext": N, in either case) and
// any others it is given (the dialog's Enter). A key of a button presses it for a moment. A press
// anywhere on the row is tracked, and while the left button is held the first face the pointer is
// over is picked (drawn pressed); the release chooses it, as its key would have. Either way
// onChosen names the button, so a view keeps no table of which key means which button.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ui/forms/control.h"
#include "ui/forms/push_button.h"

namespace songbin {

struct RowButton {
  int column;                          // the face's first column
  std::string caption;                 // shown between triangles
  int skippedColumns = 0;              // columns at the face's start that take no press
  std::vector<std::string> keys = {};  // keys that choose it besides its caption's letter
  std::string keyCaption = {};  // shown while a key presses it, where it differs from the caption
};

class ButtonRow : public Control {
 public:
  ButtonRow(int row, const std::vector<RowButton>& buttons, const ShadowedLooks& looks);

  void Draw(bool focused) override;
  // A key of one of the buttons chooses it; any other key is not the row's.
  bool Key(const std::string& key) override;
  void Press(int row, int col, std::int64_t /*nowMs*/) override { Track(row, col); }
  void Drag(int row, int col) override { Track(row, col); }
  void Release(int row, int col) override;
  bool TakesHeldPointer() const override { return true; }

  // A press came on the row (on a face or not).
  bool Touched() const { return touched_; }
  // The key of button `index`: the letter its caption puts in brackets ("" when there is none).
  std::string HotKey(int index) const { return Button(index).HotKey(); }

  // Button `index` is about to be drawn pressed, picked by a press or by its key; then it was
  // chosen (by the release of the press, or by the key once it was drawn raised again).
  std::function<void(int)> onPick;
  std::function<void(int)> onChosen;
  // The pressed look of a picked button stays for a moment before the release is awaited.
  bool pauseWhenPicked = false;

 private:
  void Track(int row, int col);
  int FaceAt(int row, int col) const;
  const PushButton& Button(int index) const { return *buttons_[static_cast<std::size_t>(index)]; }

  std::vector<std::unique_ptr<PushButton>> buttons_;
  bool touched_ = false;
  int picked_ = -1;
};

}  // namespace songbin
