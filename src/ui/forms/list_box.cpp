/*
 * Keeps the items, the selection and the first item shown, and turns keys and presses into moves,
 * callbacks and drawing. ListRect is the shared geometry: drawing, scrolling and hit-testing all
 * start from it, so a press finds the row that was drawn. While a drop-down is open its selection
 * is only a highlight: OpenList saves the old one in chosen_, Shut puts it back, and a choice
 * clears open_ directly to keep the new one.
 */
#include "ui/forms/list_box.h"

#include <algorithm>

#include "platform/basic.h"

namespace songbin {

namespace {
constexpr unsigned char kMoreAbove = 24, kMoreBelow = 25, kDropArrow = 31;
}  // namespace

CellRect ListBox::ListRect() const {
  if (style_ == Style::kFramed) return Rect();
  // An empty list still opens with one blank row; 12 items give 8 rows, and a height of 10 with
  // the frame.
  const int rows = std::clamp(static_cast<int>(state_.items.size()), 1, kDropRows);
  // As wide as its longest item, moved left where it would pass the screen's last column.
  int width = Rect().width;
  for (const std::string& item : state_.items)
    width = std::max(width, static_cast<int>(item.size()) + 2);
  width = std::min(width, kScreenCols);
  CellRect below{Rect().row + 1, std::min(Rect().col, kScreenCols - width + 1), rows + 2, width};
  // Kept on the screen: an open list that would pass the last row opens above instead.
  if (below.Bottom() > kScreenRows) below.row = Rect().row - below.height;
  return below;
}

// While open, this is the box around both the closed row and the list, which touch; hence the
// height plus one. It can include cells beside the closed part, where a press shuts the list.
CellRect ListBox::HitRect() const {
  if (!open_) return Rect();
  const CellRect list = ListRect();
  const int top = std::min(list.row, Rect().row);
  const int left = std::min(list.col, Rect().col);
  return {top, left, list.height + 1, std::max(list.Right(), Rect().Right()) - left + 1};
}

void ListBox::SetState(State state) {
  state_ = std::move(state);
  KeepSelectionShown();
}

void ListBox::SetItems(std::vector<std::string> items, int selected) {
  state_.items = std::move(items);
  state_.top = 0;
  state_.selected = -1;
  Select(selected);
}

void ListBox::Select(int index) {
  const int count = static_cast<int>(state_.items.size());
  state_.selected = index >= 0 && index < count ? index : -1;
  KeepSelectionShown();
}

// Scrolls no further than needed: with 8 rows, top 0 and item 10 selected, top becomes 3 and items
// 3 to 10 show.
void ListBox::KeepSelectionShown() {
  const int rows = std::max(1, VisibleRows());
  const int count = static_cast<int>(state_.items.size());
  if (state_.selected >= 0) {
    if (state_.selected < state_.top) state_.top = state_.selected;
    if (state_.selected >= state_.top + rows) state_.top = state_.selected - rows + 1;
  }
  // Pulls top back when the items no longer fill the rows below it; the inner max keeps the upper
  // bound from going negative for a short list.
  state_.top = std::clamp(state_.top, 0, std::max(0, count - rows));
}

bool ListBox::MoveTo(int index) {
  const int count = static_cast<int>(state_.items.size());
  if (count == 0) return false;
  index = std::clamp(index, 0, count - 1);
  // At either end the clamped index equals the selection, so holding an arrow there sends no
  // further onClick.
  if (index == state_.selected) return false;
  state_.selected = index;
  KeepSelectionShown();
  return true;
}

// Returns false for a key the list has no use for, which hands it to the form. Esc and Enter are
// taken only while a drop-down is open.
bool ListBox::Key(const std::string& key) {
  const bool dropDown = style_ == Style::kDropDown;
  if (dropDown && open_ && key == keys::kEsc) {
    Shut();
    return true;
  }
  if (dropDown && open_ && key == keys::kEnter) {
    // Not Shut, which would bring back the selection from before the list opened.
    open_ = false;
    if (state_.selected >= 0 && onClick) onClick(state_.selected);
    return true;
  }
  if (dropDown && !open_ && (key == " " || keys::IsExtended(key, keys::kScanF4))) {
    OpenList();
    return true;
  }
  const int page = std::max(1, VisibleRows());
  // With nothing selected (-1), Up, PgUp and Down all land on item 0, while PgDn with a page of 8
  // lands on item 7.
  const int sel = state_.selected;
  int target;
  if (keys::IsExtended(key, keys::kScanUp)) {
    target = sel < 0 ? 0 : sel - 1;
  } else if (keys::IsExtended(key, keys::kScanDown)) {
    target = sel + 1;
  } else if (keys::IsExtended(key, keys::kScanPgUp)) {
    target = sel < 0 ? 0 : sel - page;
  } else if (keys::IsExtended(key, keys::kScanPgDn)) {
    target = sel + page;
  } else if (keys::IsExtended(key, keys::kScanHome)) {
    target = 0;
  } else if (keys::IsExtended(key, keys::kScanEnd)) {
    target = static_cast<int>(state_.items.size()) - 1;
  } else {
    return false;
  }
  // An open drop-down only moves its highlight; Enter or a click chooses.
  if (MoveTo(target) && !(dropDown && open_) && onClick) onClick(state_.selected);
  return true;
}

void ListBox::Press(int row, int col, std::int64_t nowMs) {
  if (style_ == Style::kDropDown && !open_) {
    OpenList();
    // Forgets any earlier press, so the next one on an item counts as a first press.
    lastPressIndex_ = -1;
    return;
  }
  const CellRect list = ListRect();
  if (style_ == Style::kDropDown && !list.Contains(row, col)) {
    Shut();  // a press on the closed part shuts the list again
    return;
  }
  const int rows = VisibleRows();
  const int count = static_cast<int>(state_.items.size());
  // The right edge scrolls a page: its upper half up, its lower half down.
  if (col == list.Right() && row > list.row && row < list.Bottom()) {
    const int page = std::max(1, rows);
    // With 8 rows, the first four rows of the edge page up and the last four page down. The
    // selection stays, even if it scrolls out of view.
    state_.top += row - list.row <= rows / 2 ? -page : page;
    state_.top = std::clamp(state_.top, 0, std::max(0, count - rows));
    lastPressIndex_ = -1;
    return;
  }
  // The frame takes the first row: with top 3, a press two rows below the frame's top edge picks
  // item 4. Presses on the border or on blank rows are ignored.
  const int index = state_.top + (row - list.row - 1);
  if (row <= list.row || row >= list.Bottom() || index < 0 || index >= count) return;
  const bool twice = index == lastPressIndex_ && nowMs - lastPressMs_ <= kDoubleClickMs;
  state_.selected = index;
  KeepSelectionShown();
  if (twice) {
    // Cleared so that a quick third press starts a new pair instead of making a second double
    // click.
    lastPressIndex_ = -1;
    if (onDoubleClick) onDoubleClick(index);
    return;
  }
  lastPressIndex_ = index;
  lastPressMs_ = nowMs;
  if (style_ == Style::kDropDown) open_ = false;
  if (onClick) onClick(index);
}

void ListBox::OpenList() {
  open_ = true;
  chosen_ = state_.selected;
  KeepSelectionShown();
}

void ListBox::Shut() {
  // Blur calls this on framed and closed lists too; without the test it would overwrite their
  // selection with a stale chosen_.
  if (!open_) return;
  open_ = false;
  state_.selected = chosen_;
  KeepSelectionShown();
}

void ListBox::DrawList(const CellRect& frame, bool focused) {
  using namespace form_colours;
  DrawFrame(frame, kText, kBack);
  const int rows = frame.height - 2, width = frame.width - 2;
  const int count = static_cast<int>(state_.items.size());
  for (int i = 0; i < rows; ++i) {
    const int index = state_.top + i;
    const bool chosen = index == state_.selected && index < count;
    Color(chosen ? kChosen : kText, chosen ? (focused ? kChosenBack : kIdleChosenBack) : kBack);
    // Rows past the last item are printed as empty text, covering what stood there before.
    PrintFitted(frame.row + 1 + i, frame.col + 1, index < count ? state_.items[index] : "", width);
  }
  Color(kText, kBack);
  // The arrows stand on the frame's right edge, the column where Press scrolls by pages.
  if (state_.top > 0) {
    Locate(frame.row + 1, frame.Right());
    PrintRepeat(kMoreAbove, 1);
  }
  if (state_.top + rows < count) {
    Locate(frame.Bottom() - 1, frame.Right());
    PrintRepeat(kMoreBelow, 1);
  }
}

void ListBox::Draw(bool focused) {
  using namespace form_colours;
  if (style_ == Style::kFramed) {
    DrawList(Rect(), focused);
    return;
  }
  const std::string shown = state_.selected >= 0 ? state_.items[state_.selected] : "";
  Color(focused ? kChosen : kText, focused ? kChosenBack : kIdleChosenBack);
  // Leaves the last cell for the arrow, which is printed wherever this text leaves the cursor.
  PrintFitted(Rect().row, Rect().col, shown, Rect().width - 1);
  Color(kText, kBack);
  PrintRepeat(kDropArrow, 1);
  if (open_) DrawList(ListRect(), true);
}

}  // namespace songbin
