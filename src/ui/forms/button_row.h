#pragma once
// A row of shadowed push buttons, as the message dialog and the record browser show them. Each
// button takes the pointer on the cells of its face; a press anywhere on the row is tracked, and
// while the left button is held the first face the pointer is over is picked (drawn pressed);
// the release chooses it.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ui/forms/control.h"
#include "ui/forms/push_button.h"

namespace songbin {

struct RowButton {
  int column;              // the face's first column
  std::string caption;     // shown between triangles
  int skippedColumns = 0;  // columns at the face's start that take no press
};

class ButtonRow : public Control {
 public:
  ButtonRow(int row, const std::vector<RowButton>& buttons, const ShadowedLooks& looks);

  void Draw(bool focused) override;
  void Press(int row, int col, std::int64_t /*nowMs*/) override { Track(row, col); }
  void Drag(int row, int col) override { Track(row, col); }
  void Release(int row, int col) override;
  bool TakesHeldPointer() const override { return true; }

  // A press came on the row (on a face or not).
  bool Touched() const { return touched_; }
  // The button drawn pressed for a moment, then raised (a key's answer); `caption` stands in for
  // the button's own where it is given.
  void Animate(int index, const std::string& caption = {});

  // A press picked button `index` (before it is drawn pressed), and its release chose it.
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
