// The mouse interface: one gate to the mouse driver (interrupt 0x33), with show, hide and poll.
// The PC's interrupt vector table, the driver and the video BIOS are provided here over the
// machine's pointer and screen: the driver is resident when the terminal reports the mouse.
#include "ui/mouse.h"

#include "platform/machine.h"
#include "platform/numbers.h"

namespace songbin {

bool MouseChecked = false;
bool MousePresent = false;
std::uint16_t ButtonState = 0;

namespace {

constexpr std::uint8_t kReturnFromInterrupt = 0xCF;

struct InterruptVector {
  std::uint16_t segment = 0;
  std::uint16_t offset = 0;
};

// The vector of interrupt 0x33 (0000:00CC offset, 0000:00CE segment): a resident driver's entry
// point when the terminal reports the mouse, an empty vector otherwise.
InterruptVector MouseVector() {
  if (!M().pointer.Present()) return {};
  return {0xC800, 0x0010};
}

// The first byte of the code the vector points at: the driver's entry, not a bare IRET.
std::uint8_t ByteAt(const InterruptVector& vector) {
  return vector.segment == 0 && vector.offset == 0 ? kReturnFromInterrupt : 0x55;
}

// Interrupt 0x33 as a resident driver answers it. Functions the program does not use leave the
// registers as they were.
void MouseInterrupt(MouseRegisters& regs) {
  switch (regs.ax) {
    case 1:
      M().pointer.SetVisible(true);
      break;
    case 2:
      M().pointer.SetVisible(false);
      break;
    case 3: {
      const PointerState state = M().pointer.Poll();
      regs.bx = static_cast<std::int16_t>(state.buttons & 0xFFFF);
      regs.cx = static_cast<std::int16_t>(8 * (state.col - 1));
      regs.dx = static_cast<std::int16_t>(8 * (state.row - 1));
      break;
    }
    default:
      break;
  }
}

// Interrupt 0x10, AH = 0x0F: AL is the current video mode.
int VideoBiosMode() {
  return M().screen.VideoMode();
}

}  // namespace

void MouseDriver(MouseRegisters& regs) {
  const bool firstCall = !MouseChecked;
  if (!MouseChecked) {
    const InterruptVector vector = MouseVector();
    if ((vector.segment == 0 && vector.offset == 0) || ByteAt(vector) == kReturnFromInterrupt) {
      MousePresent = false;
      MouseChecked = true;
    }
  }
  if (MouseChecked && !MousePresent) return;
  MouseInterrupt(regs);
  if (firstCall) {
    MousePresent = regs.ax != 0;
    MouseChecked = true;
  }
}

void MouseShow() {
  MouseRegisters regs{1, 0, 0, 0};
  MouseDriver(regs);
}

void MouseHide() {
  MouseRegisters regs{2, 0, 0, 0};
  MouseDriver(regs);
}

void MousePoll(int& vertical, int& horizontal, int& left, int& right) {
  MouseRegisters regs{3, static_cast<std::int16_t>(ButtonState),
                      static_cast<std::int16_t>(horizontal), static_cast<std::int16_t>(vertical)};
  MouseDriver(regs);
  ButtonState = static_cast<std::uint16_t>(regs.bx);
  horizontal = regs.cx;
  vertical = regs.dx;
  const int screen = QueryScreenMode();
  if (screen == 1 || screen == 7 || screen == 13)
    horizontal = static_cast<int>(RoundHalfEven(horizontal / 2.0));
  left = (ButtonState & 1u) != 0 ? -1 : 0;
  right = (ButtonState & 2u) != 0 ? -1 : 0;
}

int ScreenNumberOfMode(int videoMode) {
  switch (videoMode) {
    case 3:
      return 0;
    case 4:
      return 1;
    case 6:
      return 2;
    case 13:
      return 7;
    case 14:
      return 8;
    case 15:
      return 10;
    case 16:
      return 9;
    case 17:
      return 11;
    case 18:
      return 12;
    case 19:
      return 13;
    default:
      return 3;
  }
}

int QueryScreenMode() {
  return ScreenNumberOfMode(VideoBiosMode());
}

MouseCell MousePollCell() {
  int vertical = 0, horizontal = 0, left = 0, right = 0;
  MousePoll(vertical, horizontal, left, right);
  return {vertical / 8 + 1, horizontal / 8 + 1, left != 0, right != 0};
}

void WaitForLeftRelease() {
  while (MousePollCell().left) {
  }
}

void ResetMouseState() {
  MouseChecked = false;
  MousePresent = false;
  ButtonState = 0;
}

}  // namespace songbin
