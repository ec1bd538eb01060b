// The pop-up menu: a framed, titled list of numbered items drawn on page 1 over a copy of page 0.
// The highlight moves with the arrows, the digits 1 to 9 and the mouse; Enter or a mouse release
// on an item chooses.
#include "ui/popup_menu.h"

#include <algorithm>
#include <cctype>

#include "platform/basic.h"
#include "text/numbers.h"
#include "ui/forms/control.h"
#include "ui/forms/view.h"
#include "ui/modal_overlay.h"
#include "ui/palette.h"

namespace songbin {

std::int16_t MenuChoice = 0;

namespace {

constexpr int kItemTextWidth = 29;

struct Menu {
  int count;
  int firstRow;
  PcColour highlightFore;
  PcColour highlightBack;
  const MenuItems& items;
};

// The frame, double down the sides and single across, with the title line above a divider and
// the hint in its bottom line; the shadow.
void DrawFrame(const Menu& menu, const std::string& title) {
  const int top = menu.firstRow;
  const int bottom = top + menu.count;
  const CellRect box{top - 3, 22, menu.count + 4, 38};
  DrawFrame(box, palette::kMenuFrame.fore, palette::kMenuFrame.back, FrameStyle::kMixed);
  FillCells({top - 2, 23, 1, 36}, palette::kMenuFrame.fore, palette::kMenuFrame.back);
  DrawFrameDivider(box, top - 1, FrameStyle::kMixed);
  Locate(bottom, 29);
  Print("\x18 \x19 + [ENTER] to Select");
  Color(menu.highlightFore);
  Locate(top - 2, CentredColumn(static_cast<int>(title.size())));
  Print(title);
  DrawBoxShadow(box, palette::kShadow, palette::kMenuFrame.back);
}

std::string ItemLine(int number, const std::string& text) {
  std::string line = std::to_string(number);
  line.insert(0, 3 - line.size(), ' ');
  line += "  - ";
  std::string padded = text.substr(0, kItemTextWidth);
  padded.resize(kItemTextWidth, ' ');
  return line + padded;
}

void DrawItems(const Menu& menu, int selection) {
  for (int i = 1; i <= menu.count; ++i) {
    if (i == selection)
      Color(menu.highlightFore, menu.highlightBack);
    else
      Color(palette::kMenuItem);
    Locate(menu.firstRow + i - 1, 23);
    Print(ItemLine(i, menu.items[i - 1]));
  }
}

// The number the leading digits of `input` form; 0 when it starts with anything else.
int LeadingNumber(const std::string& input) {
  int value = 0;
  for (char ch : input) {
    if (!std::isdigit(static_cast<unsigned char>(ch))) break;
    value = value * 10 + (ch - '0');
    if (value > 100) break;
  }
  return value;
}

// The numbered items: digits, arrows and Enter move and choose; the left button highlights the
// item under the pointer and its release chooses it.
class ItemList : public Control {
 public:
  ItemList(View& view, const Menu& menu) : Control(HitCells()), view_(view), menu_(menu) {}

  void Draw(bool /*focused*/) override { DrawItems(menu_, selection_); }
  bool Key(const std::string& key) override;
  void Press(int row, int /*col*/, std::int64_t /*nowMs*/) override {
    // A press while an earlier release still waits for the right button keeps that item.
    if (!released_) hitItem_ = 0;
    Track(row);
  }
  void Drag(int row, int /*col*/) override { Track(row); }
  void Release(int row, int col) override;
  bool TakesHeldPointer() const override { return true; }
  // Once the left button has come up on an item, the menu chooses when both buttons are up.
  void ChooseWhenUp(const MouseCell& pointer) {
    if (released_ && !pointer.left && !pointer.right) view_.Close(selection_);
  }

 private:
  // A press counts when it starts in columns 25 to 57, on any row; from then on only the row
  // does. A row without an item (the title line among them) highlights the last item hit, or
  // none (choice 0) before any was.
  static CellRect HitCells() { return {1, 25, kScreenRows, 33}; }
  void Track(int row);

  View& view_;
  const Menu& menu_;
  int selection_ = 1;
  int hitItem_ = 0;        // the item a press last hit; 0 none
  bool released_ = false;  // the left button came up with an item hit
};

bool ItemList::Key(const std::string& key) {
  const int value = LeadingNumber(key);
  if (value > 0 && value <= menu_.count) selection_ = value;
  if (keys::IsExtended(key, keys::kScanUp)) {
    if (selection_ >= 1) --selection_;
    if (selection_ < 1) selection_ = menu_.count;
  }
  if (keys::IsExtended(key, keys::kScanDown)) {
    if (selection_ <= menu_.count) ++selection_;
    if (selection_ > menu_.count) selection_ = 1;
  }
  if (key == keys::kEnter) view_.Close(selection_);
  view_.Invalidate();
  return true;
}

void ItemList::Track(int row) {
  const int item = row - menu_.firstRow + 1;
  if (item >= 1 && item <= menu_.count) hitItem_ = item;
  selection_ = hitItem_;
  view_.Invalidate();
}

void ItemList::Release(int /*row*/, int /*col*/) {
  if (hitItem_ != 0) released_ = true;
}

// The menu's items over its frame. While either mouse button is held no key is read.
class MenuView : public View {
 public:
  explicit MenuView(const Menu& menu) : items_(*this, menu) { Add(items_); }

 protected:
  bool ReadsKeys(const MouseCell& pointer) const override {
    return !pointer.left && !pointer.right;
  }
  void Polled(const MouseCell& pointer) override { items_.ChooseWhenUp(pointer); }

 private:
  ItemList items_;
};

}  // namespace

void PopupMenu(const std::string& title, const MenuItems& items, const MenuOptions& options) {
  // A menu holds 1 to 13 items; a count outside that range is taken as the nearest of them.
  const Menu menu{std::clamp(options.count, 1, static_cast<int>(items.size())), options.firstRow,
                  options.highlightFore, options.highlightBack, items};
  const ModalOverlay overlay;
  ScreenPages(0, 0);
  CopyPage(0, 1);
  ScreenPages(1, 0);
  DrawFrame(menu, title);
  ScreenPages(1, 1);
  MenuView view(menu);
  const int selection = view.Run();
  ScreenPages(0, 0);
  Color(palette::kAfterMenu);
  MenuChoice = static_cast<std::int16_t>(selection);
}

}  // namespace songbin
