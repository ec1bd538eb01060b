// The pop-up menu: a framed, titled list of numbered items drawn on page 1 over a copy of page 0.
// The highlight moves with the arrows, the digits 1 to 9 and the mouse; Enter or a mouse release
// on an item chooses.
#include "ui/popup_menu.h"

#include <algorithm>
#include <cctype>

#include "platform/basic.h"
#include "platform/numbers.h"
#include "ui/modal_overlay.h"
#include "ui/mouse.h"

namespace songbin {

std::int16_t MenuChoice = 0;

namespace {

constexpr int kFrameColour = 15, kFrameBack = 4;
constexpr int kItemColour = 0, kItemBack = 7;
constexpr int kShadowColour = 0;
constexpr int kItemTextWidth = 29;
// The columns a press must start in, in the driver's units: columns 25 to 57.
constexpr int kHitLeft = 184, kHitRight = 456;

struct Menu {
  int count;
  int firstRow;
  int highlightFore;
  int highlightBack;
  const MenuItems& items;
};

// A row of the frame: its left corner or bar, 36 cells of `fill`, its right corner or bar.
void FrameRow(int row, unsigned char left, unsigned char fill, unsigned char right) {
  Locate(row, 22);
  PrintRepeat(left, 1);
  PrintRepeat(fill, 36);
  PrintRepeat(right, 1);
}

void DrawFrame(const Menu& menu, const std::string& title) {
  const int top = menu.firstRow;
  const int bottom = top + menu.count;
  Color(kFrameColour, kFrameBack);
  FrameRow(top - 3, 214, 196, 183);
  FrameRow(top - 2, 186, 0, 186);
  FrameRow(top - 1, 199, 196, 182);
  for (int row = top; row < bottom; ++row) {
    Locate(row, 22);
    PrintRepeat(186, 1);
    Locate(row, 59);
    PrintRepeat(186, 1);
  }
  FrameRow(bottom, 211, 196, 189);
  Locate(bottom, 29);
  Print("\x18 \x19 + [ENTER] to Select");
  Color(menu.highlightFore);
  Locate(top - 2, CentredColumn(static_cast<int>(title.size())));
  Print(title);
  Color(kShadowColour);
  for (int row = top - 2; row <= bottom + 1; ++row) {
    Locate(row, 60);
    PrintRepeat(219, 2);
  }
  Locate(bottom + 1, 24);
  PrintRepeat(219, 36);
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
      Color(kItemColour, kItemBack);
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

struct PassResult {
  std::string input;  // a keystroke, or the number of the item a mouse press last hit
  bool hit;           // the input came from the mouse
};

// Polls the mouse and the keyboard until a keystroke or a finished mouse press. A keystroke is
// taken as soon as it is read.
PassResult PollInput(const Menu& menu, int& selection) {
  PassResult result{"", false};
  for (;;) {
    int y = 0, x = 0, left = 0, right = 0;
    MouseShow();
    MousePoll(y, x, left, right);
    if (left != 0) {
      if (kHitLeft < x && x < kHitRight) result.hit = true;
      if (result.hit) {
        for (int i = 1; i <= menu.count; ++i)
          if (y == 8 * (menu.firstRow - 1) + 8 * (i - 1)) result.input = std::to_string(i);
        selection = LeadingNumber(result.input);
        DrawItems(menu, selection);
      }
    }
    if (left == 0 && right == 0) {
      if (!result.input.empty()) return result;
      result.input = InKey();
      result.hit = false;
      if (!result.input.empty()) return result;
    }
  }
}

// One pass over the input: moves the highlight; true when the menu is done.
bool ItemPass(const Menu& menu, int& selection) {
  MouseHide();
  DrawItems(menu, selection);
  const PassResult pass = PollInput(menu, selection);
  MouseHide();
  const int value = LeadingNumber(pass.input);
  if (value > 0 && value <= menu.count) selection = value;
  if (keys::IsExtended(pass.input, keys::kScanUp)) {
    if (selection >= 1) --selection;
    if (selection < 1) selection = menu.count;
  }
  if (keys::IsExtended(pass.input, keys::kScanDown)) {
    if (selection <= menu.count) ++selection;
    if (selection > menu.count) selection = 1;
  }
  return pass.hit || pass.input == keys::kEnter;
}

}  // namespace

void PopupMenu(int count, int firstRow, int /*titleFlag*/, const std::string& title,
               int highlightFore, int highlightBack, const MenuItems& items) {
  // A menu holds 1 to 13 items; a count outside that range is taken as the nearest of them.
  const Menu menu{std::clamp(count, 1, static_cast<int>(items.size())), firstRow, highlightFore,
                  highlightBack, items};
  const ModalOverlay overlay;
  ScreenPages(0, 0);
  CopyPage(0, 1);
  ScreenPages(1, 0);
  DrawFrame(menu, title);
  ScreenPages(1, 1);
  int selection = 1;
  while (!ItemPass(menu, selection)) {
  }
  ScreenPages(0, 0);
  Color(7);
  MenuChoice = static_cast<std::int16_t>(selection);
}

}  // namespace songbin
