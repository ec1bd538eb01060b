#pragma once
// The 16 colours of the PC's text screen, and a cell's attribute: a foreground, a background and
// whether the foreground blinks (a cell's foreground 16..31 is the blinking form of fg - 16).
#include <cstdint>

namespace songbin {

enum PcColour : std::uint8_t {
  kBlack = 0,
  kBlue = 1,
  kGreen = 2,
  kCyan = 3,
  kRed = 4,
  kMagenta = 5,
  kBrown = 6,
  kLightGrey = 7,
  kDarkGrey = 8,
  kLightBlue = 9,
  kLightGreen = 10,
  kLightCyan = 11,
  kLightRed = 12,
  kLightMagenta = 13,
  kYellow = 14,
  kBrightWhite = 15,
};

// A foreground number of 16 or more blinks.
inline constexpr int kBlinking = 16;

struct Attribute {
  PcColour fore = kLightGrey;
  PcColour back = kBlack;
  bool blink = false;
  constexpr bool operator==(const Attribute&) const = default;
};

}  // namespace songbin
