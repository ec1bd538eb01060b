#include <gtest/gtest.h>

#include <set>
#include <string>

#include "system/terminal/colour_map.h"

namespace songbin {
namespace {

std::string Show(const TerminalColours& c) {
  return std::to_string(c.fg) + "/" + std::to_string(c.bg) + (c.bold ? " bold" : "") +
         (c.blink ? " blink" : "") + (c.reverse ? " reverse" : "");
}

TEST(TerminalColourMap, PcColoursTakeTheirAnsiNumbers) {
  // PC: black blue green cyan red magenta brown grey, then the bright eight.
  const int expected[16] = {0, 4, 2, 6, 1, 5, 3, 7, 8, 12, 10, 14, 9, 13, 11, 15};
  for (int pc = 0; pc < 16; ++pc) EXPECT_EQ(AnsiColour(pc), expected[pc]) << "PC colour " << pc;
}

TEST(TerminalColourMap, CellColoursOnEachPalette) {
  struct Case {
    int fg, bg;
    Palette palette;
    const char* expected;
  };
  const Case cases[] = {
      // 16 colours: used as they are.
      {5, 7, Palette::kSixteen, "5/7"},         // magenta on light grey (the title row)
      {11, 1, Palette::kSixteen, "14/4"},       // light cyan on blue (the double lines)
      {14, 12, Palette::kSixteen, "11/9"},      // yellow on light red
      {28, 0, Palette::kSixteen, "9/0 blink"},  // blinking light red
      {16, 7, Palette::kSixteen, "0/7 blink"},  // blinking black on grey
      // 8 colours: a bright foreground is bold of its dark twin, a bright background its twin.
      {11, 1, Palette::kEight, "6/4 bold"},
      {8, 0, Palette::kEight, "0/0 bold"},  // dark grey: bold black
      {7, 8, Palette::kEight, "7/0"},
      {0, 15, Palette::kEight, "0/7"},
      {30, 9, Palette::kEight, "3/4 bold blink"},  // blinking yellow on light blue
      // No colour: a background shows as reverse video.
      {0, 7, Palette::kMono, "7/0 reverse"},
      {15, 0, Palette::kMono, "7/0 bold"},
      {7, 0, Palette::kMono, "7/0"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Show(ColoursFor(c.fg, c.bg, c.palette)), c.expected)
        << "PC " << c.fg << " on " << c.bg << " palette " << static_cast<int>(c.palette);
}

TEST(TerminalColourMap, PaletteFollowsColoursPairsAndTheThemeSetting) {
  EXPECT_EQ(PaletteFor(0x1000000, 65536), Palette::kDirect);
  EXPECT_EQ(PaletteFor(256, 65536), Palette::kFixed256);
  EXPECT_EQ(PaletteFor(256, 65536, true), Palette::kSixteen);  // the theme's own colours
  EXPECT_EQ(PaletteFor(0x1000000, 65536, true), Palette::kSixteen);
  EXPECT_EQ(PaletteFor(16, 256), Palette::kSixteen);
  EXPECT_EQ(PaletteFor(16, 64), Palette::kEight);  // too few pairs for 16 x 16
  EXPECT_EQ(PaletteFor(8, 64), Palette::kEight);
  EXPECT_EQ(PaletteFor(8, 32), Palette::kMono);
  EXPECT_EQ(PaletteFor(0, 0), Palette::kMono);
}

// The PC colours (in ANSI order) on 256 colours: the nearest of the fixed cube and greys, never
// the themed 0-15; on direct colour their exact RGB values, black as the nearest value above 7
// (direct-colour entries send 0-7 as the terminal's own, themed, colours).
TEST(TerminalColourMap, ColourNumbersOfEachPalette) {
  const int fixed[16] = {16, 124, 34, 130, 19, 127, 37, 248, 240, 203, 83, 227, 63, 207, 87, 231};
  const int rgb[16] = {0x010101, 0xAA0000, 0x00AA00, 0xAA5500, 0x0000AA, 0xAA00AA,
                       0x00AAAA, 0xAAAAAA, 0x555555, 0xFF5555, 0x55FF55, 0xFFFF55,
                       0x5555FF, 0xFF55FF, 0x55FFFF, 0xFFFFFF};
  for (int ansi = 0; ansi < 16; ++ansi) {
    EXPECT_EQ(TerminalColourNumber(ansi, Palette::kSixteen), ansi);
    EXPECT_EQ(TerminalColourNumber(ansi, Palette::kFixed256), fixed[ansi]) << "ANSI " << ansi;
    EXPECT_EQ(TerminalColourNumber(ansi, Palette::kDirect), rgb[ansi]) << "ANSI " << ansi;
  }
}

// A terminal that says it takes direct colour is drawn through the "-direct" sibling of an entry
// without RGB, where terminfo has one; otherwise, and when the theme is kept, TERM's own entry.
TEST(TerminalColourMap, DirectColourEntryIsChosenOnlyWhereItHelps) {
  const std::set<std::string> known = {"xterm-direct", "tmux-direct", "st-direct", "kitty-direct",
                                       "vte-direct"};
  const auto inTerminfo = [&](const std::string& name) { return known.count(name) != 0; };
  struct Case {
    const char* term;
    const char* colorterm;
    bool keepTheme;
    bool hasRgb;
    const char* entry;
  } cases[] = {
      {"xterm-256color", "truecolor", false, false, "xterm-direct"},
      {"xterm-256color", "24bit", false, false, "xterm-direct"},
      {"tmux-256color", "truecolor", false, false, "tmux-direct"},
      {"st-256color", "truecolor", false, false, "st-direct"},
      {"xterm", "truecolor", false, false, "xterm-direct"},
      {"screen-256color", "truecolor", false, false, "screen-256color"},  // no sibling
      {"xterm-256color", nullptr, false, false, "xterm-256color"},
      {"xterm-256color", "yes", false, false, "xterm-256color"},
      {"xterm-256color", "truecolor", true, false, "xterm-256color"},  // SONGBIN_COLOURS=theme
      {"xterm-direct", "truecolor", false, true, "xterm-direct"},
      {"kitty", "truecolor", false, true, "kitty"},  // its entry has RGB already
      // Terminals whose direct entry has another name than the suffix rule gives.
      {"xterm-kitty", "truecolor", false, false, "kitty-direct"},
      {"xterm-kitty", nullptr, false, false, "xterm-kitty"},
      {"gnome-256color", "truecolor", false, false, "vte-direct"},
      {"vte-256color", "truecolor", false, false, "vte-direct"},
      {"-256color", "truecolor", false, false, "-256color"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ColourEntry(c.term, c.colorterm, c.keepTheme, c.hasRgb, inTerminfo), c.entry)
        << c.term << " COLORTERM=" << (c.colorterm ? c.colorterm : "(unset)") << " theme "
        << c.keepTheme << " RGB " << c.hasRgb;
}

// Pair 0 draws the terminal's default colours, which may be black on white: no PC colour takes
// it where the terminal has colour, black on black included (a blank in light grey on black).
TEST(TerminalColourMap, NoCellIsDrawnInTheTerminalsDefaultColours) {
  for (Palette palette : {Palette::kSixteen, Palette::kFixed256, Palette::kDirect}) {
    std::set<int> used;
    for (int fg = 0; fg < 32; ++fg)
      for (int bg = 0; bg < 16; ++bg) {
        const TerminalColours c = ColoursFor(fg, bg, palette);
        const int pair = PairNumber(c.fg, c.bg, palette);
        EXPECT_GT(pair, 0) << "PC " << fg << " on " << bg;
        EXPECT_LT(pair, PairCount(palette));
        used.insert(pair);
      }
    EXPECT_EQ(used.size(), 255u) << "every other combination its own pair";
  }
  const TerminalColours black = ColoursFor(0, 0, Palette::kSixteen);
  EXPECT_TRUE(black.blank);
  EXPECT_EQ(PairNumber(black.fg, black.bg, Palette::kSixteen), PairNumber(7, 0, Palette::kSixteen));
  // Eight colours: only dark grey on black (bold black) is left to the default pair.
  for (int fg = 0; fg < 16; ++fg)
    for (int bg = 0; bg < 16; ++bg) {
      const TerminalColours c = ColoursFor(fg, bg, Palette::kEight);
      const int pair = PairNumber(c.fg, c.bg, Palette::kEight);
      EXPECT_LT(pair, 64);
      EXPECT_EQ(pair == 0, fg == 8 && (bg & 7) == 0) << "PC " << fg << " on " << bg;
    }
}

}  // namespace
}  // namespace songbin
