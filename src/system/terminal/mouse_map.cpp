/*
 * Unfolds one ncurses mouse report, which may pack a whole click or several, into single events
 * that each carry the cell and the buttons down after it. The caller's held-button mask is both
 * the starting point and the result.
 */
#include "system/terminal/mouse_map.h"

#include <algorithm>

#include "system/terminal/curses_api.h"

namespace songbin {

namespace {

struct Button {
  unsigned bit;  // in InputEvent::buttons
  mmask_t pressed, released, clicked, doubleClicked, tripleClicked;
};

constexpr Button kButtons[] = {
    {1u, BUTTON1_PRESSED, BUTTON1_RELEASED, BUTTON1_CLICKED, BUTTON1_DOUBLE_CLICKED,
     BUTTON1_TRIPLE_CLICKED},
    {2u, BUTTON3_PRESSED, BUTTON3_RELEASED, BUTTON3_CLICKED, BUTTON3_DOUBLE_CLICKED,
     BUTTON3_TRIPLE_CLICKED},
};

}  // namespace

std::vector<InputEvent> PointerEvents(const MouseReport& report, unsigned& held) {
  InputEvent event;
  event.kind = InputEvent::Kind::kMouse;
  event.row = std::clamp(report.y + 1, 1, kScreenRows);
  event.col = std::clamp(report.x + 1, 1, kScreenCols);
  std::vector<InputEvent> events;
  auto emit = [&](unsigned buttons) {
    held = buttons;
    event.buttons = buttons;
    events.push_back(event);
  };
  const mmask_t bits = static_cast<mmask_t>(report.bstate);
  for (const Button& b : kButtons) {
    if (bits & b.pressed) emit(held | b.bit);
    // The highest count wins. A left double click with nothing held gives button states 1, 0, 1,
    // 0.
    const int clicks = (bits & b.tripleClicked)   ? 3
                       : (bits & b.doubleClicked) ? 2
                       : (bits & b.clicked)       ? 1
                                                  : 0;
    for (int i = 0; i < clicks; ++i) {
      emit(held | b.bit);
      emit(held & ~b.bit);
    }
    if (bits & b.released) emit(held & ~b.bit);
  }
  // Motion, or a button missing from the table such as the middle one, repeats the held mask, so a
  // drag keeps its button.
  if (events.empty()) emit(held);
  return events;
}

}  // namespace songbin
