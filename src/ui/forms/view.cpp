#include "ui/forms/view.h"

#include <algorithm>

#include "platform/basic.h"

namespace songbin {

void View::Add(Control& control) {
  controls_.push_back(&control);
  if (focused_ == nullptr && control.Focusable()) SetFocus(control);
}

void View::SetFocus(Control& control) {
  if (&control == focused_ || !control.Focusable()) return;
  if (focused_ != nullptr) focused_->Blur();
  focused_ = &control;
  control.Focus();
}

void View::MoveFocus(int step) {
  std::vector<Control*> order;
  std::copy_if(controls_.begin(), controls_.end(), std::back_inserter(order),
               [](Control* c) { return c->Focusable(); });
  if (order.empty()) return;
  auto it = std::find(order.begin(), order.end(), focused_);
  const int n = static_cast<int>(order.size());
  const int at = it == order.end() ? 0 : static_cast<int>(it - order.begin());
  SetFocus(*order[static_cast<std::size_t>(((at + step) % n + n) % n)]);
}

void View::CloseAfter(int ms, int result) {
  closeAtMs_ = M().binding.MonotonicMs() + ms;
  timeoutResult_ = result;
}

void View::HandleKey(const std::string& key) {
  if (focused_ == nullptr || !focused_->Key(key)) UnusedKey(key);
  Changed();
}

// The one hit-test: an open drop-down first, then the controls from the last added.
Control* View::ControlAt(int row, int col) const {
  for (Control* c : controls_)
    if (c->Overlaying() && c->HitRect().Contains(row, col)) return c;
  for (auto it = controls_.rbegin(); it != controls_.rend(); ++it)
    if (!(*it)->Overlaying() && (*it)->HitRect().Contains(row, col)) return *it;
  return nullptr;
}

void View::HandlePress(int row, int col) {
  Control* target = ControlAt(row, col);
  // A press anywhere else closes an open drop-down.
  if (focused_ != nullptr && focused_ != target && focused_->Overlaying()) focused_->Blur();
  pressed_ = target;
  Changed();
  if (target == nullptr) return;
  SetFocus(*target);
  target->Press(row, col, M().binding.MonotonicMs());
}

void View::HandleHeld(int row, int col) {
  if (pressed_ != nullptr) {
    pressed_->Drag(row, col);
    return;
  }
  Control* target = ControlAt(row, col);
  if (target != nullptr && target->TakesHeldPointer()) HandlePress(row, col);
}

void View::HandleRelease(int row, int col) {
  Control* target = pressed_;
  pressed_ = nullptr;
  Changed();
  if (target != nullptr) target->Release(row, col);
}

void View::Draw() {
  for (Control* c : controls_)
    if (!c->Overlaying()) c->Draw(c == focused_);
  for (Control* c : controls_)
    if (c->Overlaying()) c->Draw(c == focused_);
}

int View::Run() {
  open_ = true;
  dirty_ = true;
  pressed_ = nullptr;
  result_ = 0;
  // A view opened over one that closes by itself (F10's messages over the exit screen) has its
  // own wake time, and gives the one beneath back.
  struct WakeReset {
    std::optional<std::int64_t> beneath = M().input.WakeAt();
    ~WakeReset() { M().input.SetWakeAt(beneath); }
  } wakeReset;
  M().input.SetWakeAt(closeAtMs_);
  bool down = false;
  MouseCell pointer;
  // What an event changed is drawn before the program looks for input again.
  const auto refresh = [this] {
    if (!dirty_) return;
    MouseHide();
    Draw();
    dirty_ = false;
  };
  while (open_) {
    refresh();
    if (closeAtMs_ && M().binding.MonotonicMs() >= *closeAtMs_) {
      Close(timeoutResult_);
      break;
    }
    MouseShow();
    pointer = MousePoll();
    if (pointer.left != down) {
      down = pointer.left;
      if (down)
        HandlePress(pointer.row, pointer.col);
      else
        HandleRelease(pointer.row, pointer.col);
    } else if (down) {
      HandleHeld(pointer.row, pointer.col);
    }
    if (open_) Polled(pointer);
    if (!open_ || !ReadsKeys(pointer)) continue;
    refresh();
    const std::string key = InKey();
    if (!key.empty()) HandleKey(key);
  }
  closeAtMs_.reset();
  // A view closed by a press waits for the release, so it cannot reach the screen beneath.
  if (pointer.left) WaitForLeftRelease();
  MouseHide();
  return result_;
}

}  // namespace songbin
