#pragma once
// One list box for every list: items, a selection, scrolling, the arrows, PgUp, PgDn, Home and
// End, a click on an item, and a double click (two presses on the same item within half a
// second). Framed and as high as its rectangle, or a one-row drop-down that opens a framed list
// below it.
#include <functional>
#include <string>
#include <vector>

#include "ui/forms/control.h"

namespace songbin {

class ListBox : public Control {
 public:
  enum class Style { kFramed, kDropDown };
  // A drop-down's open list shows at most this many items.
  static constexpr int kDropRows = 8;

  ListBox(CellRect rect, Style style = Style::kFramed) : Control(rect), style_(style) {}

  void Draw(bool focused) override;
  bool Key(const std::string& key) override;
  void Press(int row, int col, std::int64_t nowMs) override;
  CellRect HitRect() const override;
  bool Overlaying() const override { return open_; }
  void Blur() override { Shut(); }

  // What the list shows; keeping the selection where it can (-1: none).
  struct State {
    std::vector<std::string> items;
    int selected = -1;
    int top = 0;  // the first item shown
  };
  const State& GetState() const { return state_; }
  void SetState(State state);
  void SetItems(std::vector<std::string> items, int selected = -1);
  const std::vector<std::string>& Items() const { return state_.items; }
  int Selected() const { return state_.selected; }
  // Selects an item without a signal (the program's own choice).
  void Select(int index);
  bool Open() const { return open_; }

  // The user selected an item (a press on it, a key that moves the selection; for a drop-down,
  // an item chosen from the open list or with the arrows while it is closed).
  std::function<void(int)> onClick;
  // The user pressed the same item twice within kDoubleClickMs.
  std::function<void(int)> onDoubleClick;

 private:
  // The framed list's rectangle: the control's own, or the open drop-down's below it.
  CellRect ListRect() const;
  int VisibleRows() const { return ListRect().height - 2; }
  void KeepSelectionShown();
  bool MoveTo(int index);  // true when the selection changed
  void DrawList(const CellRect& frame, bool focused);
  void OpenList();
  // Closes an open drop-down without choosing: the selection goes back to the chosen item.
  void Shut();

  Style style_;
  State state_;
  bool open_ = false;
  int chosen_ = -1;  // a drop-down's selection when it opened
  int lastPressIndex_ = -1;
  std::int64_t lastPressMs_ = 0;
};

}  // namespace songbin
