#pragma once
// How the 16 PC text colours are drawn on a terminal, which numbers its colours in ANSI order
// and may have only 8 of them (or none).
#include <cstdint>

namespace songbin {

// What the terminal can show: 16 colours, 8 colours (bright ones folded), or none.
enum class Palette { kMono, kEight, kSixteen };

// The palette for a terminal with `colours` colours and `pairs` colour pairs (0 when it has no
// colour at all).
Palette PaletteFor(int colours, int pairs);

// The ANSI colour number (0..15) of a PC colour (0..15): PC 1 is blue, ANSI 1 is red.
int AnsiColour(int pc);

// How one cell's colours are drawn: terminal colour numbers and attributes.
struct TerminalColours {
  int fg = 7;
  int bg = 0;
  bool bold = false;     // stands in for a bright foreground on an 8-colour terminal
  bool blink = false;    // a PC foreground of 16 or more
  bool reverse = false;  // stands in for a background on a terminal without colour
  bool operator==(const TerminalColours&) const = default;
};

// The drawing of PC foreground `fg` (0..31) on PC background `bg` (0..15). With fewer than 16
// colours a bright foreground becomes its dark twin in bold and a bright background its dark
// twin, so nothing asks the terminal for a colour it would draw as black.
TerminalColours ColoursFor(int fg, int bg, Palette palette);

// How many colour pairs the palette uses, and the pair that draws terminal colours fg on bg.
// Pair 0 is the terminal's fixed pair, taken as light grey (7) on black (0); that combination
// gets pair 0 and black on black takes its number instead.
int PairCount(Palette palette);
int PairNumber(int fg, int bg, Palette palette);

}  // namespace songbin
