#pragma once
// How the 16 PC text colours are drawn on a terminal, which numbers its colours in ANSI order
// and may have only 8 of them (or none), or 256, or take colours as RGB values.
#include <cstdint>
#include <functional>
#include <string>

namespace songbin {

// What the terminal can show: none, 8 colours (bright ones folded), its own 16 (as its theme
// draws them), the nearest of the fixed colours 16-255 of a 256-colour terminal, or the PC's
// colours exactly on a terminal that takes RGB values.
enum class Palette { kMono, kEight, kSixteen, kFixed256, kDirect };

// The palette for a terminal with `colours` colours and `pairs` colour pairs (0 when it has no
// colour at all). `keepTheme`: the user asked for the terminal's own 16 colours.
Palette PaletteFor(int colours, int pairs, bool keepTheme = false);

// The terminfo entry to draw with. A terminal that says it takes direct colour (`colorterm`, the
// COLORTERM setting, is "truecolor" or "24bit") is given exact RGB colours, which ncurses sends
// only through an entry with RGB: where TERM's entry (`termHasRgb`) has none, the direct-colour
// entry of a terminal known by name (xterm-kitty -> kitty-direct), else TERM's "-direct" sibling
// (xterm-256color -> xterm-direct), when `known` finds it in terminfo; else `term` itself.
// `keepTheme` keeps `term`.
std::string ColourEntry(const std::string& term, const char* colorterm, bool keepTheme,
                        bool termHasRgb, const std::function<bool(const std::string&)>& known);

// The ANSI colour number (0..15) of a PC colour (0..15): PC 1 is blue, ANSI 1 is red.
int AnsiColour(int pc);

// The terminal's colour number that draws ANSI colour `ansi` (0..15) in `palette`: the number
// itself, the nearest fixed colour of 16-255, or its RGB value (0xRRGGBB; black as 0x010101, as
// direct-colour entries take the values 0-7 for the terminal's own first 8 colours).
int TerminalColourNumber(int ansi, Palette palette);

// How one cell's colours are drawn: ANSI colour numbers (0..15) and attributes.
struct TerminalColours {
  int fg = 7;
  int bg = 0;
  bool bold = false;     // stands in for a bright foreground on an 8-colour terminal
  bool blink = false;    // a PC foreground of 16 or more
  bool reverse = false;  // stands in for a background on a terminal without colour
  bool blank = false;    // black on black: drawn as a blank on black in another pair
  bool operator==(const TerminalColours&) const = default;
};

// The drawing of PC foreground `fg` (0..31) on PC background `bg` (0..15). With fewer than 16
// colours a bright foreground becomes its dark twin in bold and a bright background its dark
// twin, so nothing asks the terminal for a colour it would draw as black.
TerminalColours ColoursFor(int fg, int bg, Palette palette);

// How many colour pairs the palette uses, and the pair that draws ANSI colours fg on bg. Pair 0
// is the terminal's own default colours, whatever they are (dark on light in many terminals), so
// no cell is drawn with it where the terminal has colour: black on black, its one number, is
// drawn as a blank in the pair of light grey on black instead. Only bold black on black (dark
// grey on an 8-colour terminal) is left to it.
int PairCount(Palette palette);
int PairNumber(int fg, int bg, Palette palette);

}  // namespace songbin
