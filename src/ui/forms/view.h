#pragma once
// A modal view: a group of controls run by the one modal loop of the program. Every menu,
// dialog, form, the browser's command bar and the exit screen is a view. The loop draws the view
// when it is invalidated, polls the pointer in cells and hands presses, held moves and releases
// to the control whose cells are under the pointer (hit-tested once, here), and keys to the
// focused control, until the view is closed; Run returns the result it was closed with.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "ui/forms/control.h"
#include "ui/mouse.h"

namespace songbin {

class View {
 public:
  View() = default;
  virtual ~View() = default;
  View(const View&) = delete;
  View& operator=(const View&) = delete;

  // Controls are added in their tab order; labels take no focus.
  void Add(Control& control);
  void SetFocus(Control& control);
  Control* Focused() const { return focused_; }

  // Runs the view until Close and returns the result it was closed with. A view that must set
  // something up around its loop (a form's overlay) overrides it and calls View::Run inside.
  virtual int Run();
  void Close(int result = 0) {
    open_ = false;
    result_ = result;
  }
  bool IsOpen() const { return open_; }
  // Asks for the whole view to be drawn again before the next poll.
  void Invalidate() { dirty_ = true; }
  // Closes the view with `result` when `ms` have passed without it being closed otherwise.
  void CloseAfter(int ms, int result);

  // One step of the view, for Run and for tests: a key, or the left button going down, held
  // at a cell, or going up.
  void HandleKey(const std::string& key);
  void HandlePress(int row, int col);
  void HandleHeld(int row, int col);
  void HandleRelease(int row, int col);
  // Draws the view: its controls, an open drop-down over the others.
  virtual void Draw();

 protected:
  // A key the focused control did not use.
  virtual void UnusedKey(const std::string& /*key*/) {}
  // Whether this poll reads a key; by default only while the left button is up.
  virtual bool ReadsKeys(const MouseCell& pointer) const { return !pointer.left; }
  // Called once a pass, after the pointer's press, held move or release has been handled.
  virtual void Polled(const MouseCell& /*pointer*/) {}
  // A form is drawn again after every event; the hand-drawn screens paint what changes.
  void RedrawAfterEvents() { redrawAfterEvents_ = true; }
  void MoveFocus(int step);

 private:
  Control* ControlAt(int row, int col) const;
  void Changed() {
    if (redrawAfterEvents_) dirty_ = true;
  }

  std::vector<Control*> controls_;
  Control* focused_ = nullptr;
  Control* pressed_ = nullptr;
  bool open_ = false;
  bool dirty_ = true;
  bool redrawAfterEvents_ = false;
  int result_ = 0;
  std::optional<std::int64_t> closeAtMs_;
  int timeoutResult_ = 0;
};

}  // namespace songbin
