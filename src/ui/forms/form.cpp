#include "ui/forms/form.h"

#include <algorithm>

#include "platform/basic.h"
#include "ui/modal_overlay.h"
#include "ui/mouse.h"

namespace songbin {

namespace {
constexpr int kBackTab = 15;  // Shift-Tab's scan code
}  // namespace

Form::Form(std::string title, CellRect outer) : title_(std::move(title)), outer_(outer) {}

CellRect Form::Centred(int height, int width) {
  return {(kScreenRows - height) / 2 + 1, (kScreenCols - width) / 2 + 1, height, width};
}

CellRect Form::Place(int row, int col, int height, int width) const {
  return {outer_.row + 1 + row, outer_.col + 1 + col, height, width};
}

void Form::Add(Control& control) {
  controls_.push_back(&control);
  if (focused_ == nullptr && control.Focusable()) SetFocus(control);
}

void Form::SetDefaultButton(PushButton& button) {
  default_ = &button;
  button.isDefault = true;
}

void Form::SetCancelButton(PushButton& button) {
  cancel_ = &button;
}

void Form::SetFocus(Control& control) {
  if (&control == focused_ || !control.Focusable()) return;
  if (focused_ != nullptr) focused_->Blur();
  focused_ = &control;
  control.Focus();
}

void Form::MoveFocus(int step) {
  std::vector<Control*> order;
  std::copy_if(controls_.begin(), controls_.end(), std::back_inserter(order),
               [](Control* c) { return c->Focusable(); });
  if (order.empty()) return;
  auto it = std::find(order.begin(), order.end(), focused_);
  const int n = static_cast<int>(order.size());
  const int at = it == order.end() ? 0 : static_cast<int>(it - order.begin());
  SetFocus(*order[static_cast<std::size_t>(((at + step) % n + n) % n)]);
}

void Form::HandleKey(const std::string& key) {
  if (focused_ != nullptr && focused_->Key(key)) return;
  if (key == keys::kTab) {
    MoveFocus(1);
  } else if (keys::IsExtended(key, kBackTab)) {
    MoveFocus(-1);
  } else if (key == keys::kEnter && default_ != nullptr) {
    default_->Push();
  } else if (key == keys::kEsc && cancel_ != nullptr) {
    cancel_->Push();
  }
}

Control* Form::ControlAt(int row, int col) const {
  for (Control* c : controls_)
    if (c->Overlaying() && c->HitRect().Contains(row, col)) return c;
  for (auto it = controls_.rbegin(); it != controls_.rend(); ++it)
    if (!(*it)->Overlaying() && (*it)->HitRect().Contains(row, col)) return *it;
  return nullptr;
}

void Form::HandlePress(int row, int col) {
  Control* target = ControlAt(row, col);
  // A press anywhere else closes an open drop-down.
  if (focused_ != nullptr && focused_ != target && focused_->Overlaying()) focused_->Blur();
  pressed_ = target;
  if (target == nullptr) return;
  SetFocus(*target);
  target->Press(row, col, M().binding.MonotonicMs());
}

void Form::HandleRelease(int row, int col) {
  Control* target = pressed_;
  pressed_ = nullptr;
  if (target != nullptr) target->Release(row, col);
}

void Form::Draw() {
  using namespace form_colours;
  if (backdrop_)
    M().screen.Restore(*backdrop_);
  else
    backdrop_ = M().screen.Save();
  FillCells(outer_, kText, kBack);
  DrawFrame(outer_, kText, kBack, true);
  const std::string title = " " + title_ + " ";
  Color(kTitle, kTitleBack);
  Locate(outer_.row, outer_.col + (outer_.width - static_cast<int>(title.size())) / 2);
  Print(title);
  for (Control* c : controls_)
    if (!c->Overlaying()) c->Draw(c == focused_);
  for (Control* c : controls_)
    if (c->Overlaying()) c->Draw(c == focused_);
  int row = 0, col = 0;
  const bool cursor = focused_ != nullptr && focused_->CursorAt(row, col);
  if (cursor) Locate(row, col);
  ShowCursor(cursor);
}

void Form::Run() {
  const ModalOverlay overlay;
  backdrop_.reset();
  open_ = true;
  int vertical = 0, horizontal = 0, left = 0, right = 0;
  bool down = false, dirty = true;
  while (open_) {
    if (dirty) {
      MouseHide();
      Draw();
      dirty = false;
    }
    MouseShow();
    MousePoll(vertical, horizontal, left, right);
    const int row = vertical / 8 + 1, col = horizontal / 8 + 1;
    if ((left != 0) != down) {
      down = left != 0;
      if (down) {
        HandlePress(row, col);
      } else {
        HandleRelease(row, col);
      }
      dirty = true;
      continue;
    }
    const std::string key = InKey();
    if (key.empty()) continue;
    HandleKey(key);
    dirty = true;
  }
  // A form closed by a press waits for the release, so it cannot reach the screen beneath.
  while (left != 0) MousePoll(vertical, horizontal, left, right);
  MouseHide();
}

}  // namespace songbin
