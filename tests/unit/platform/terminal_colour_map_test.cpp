#include <gtest/gtest.h>

#include <set>
#include <string>

#include "platform/terminal/colour_map.h"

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

TEST(TerminalColourMap, PaletteFollowsColoursAndPairs) {
  EXPECT_EQ(PaletteFor(256, 65536), Palette::kSixteen);
  EXPECT_EQ(PaletteFor(16, 256), Palette::kSixteen);
  EXPECT_EQ(PaletteFor(16, 64), Palette::kEight);  // too few pairs for 16 x 16
  EXPECT_EQ(PaletteFor(8, 64), Palette::kEight);
  EXPECT_EQ(PaletteFor(8, 32), Palette::kMono);
  EXPECT_EQ(PaletteFor(0, 0), Palette::kMono);
}

TEST(TerminalColourMap, PairsAreDistinctWithinTheTerminalsCountAndGreyOnBlackIsPairZero) {
  for (Palette palette : {Palette::kEight, Palette::kSixteen}) {
    const int n = palette == Palette::kSixteen ? 16 : 8;
    std::set<int> used;
    for (int fg = 0; fg < n; ++fg)
      for (int bg = 0; bg < n; ++bg) {
        const int pair = PairNumber(fg, bg, palette);
        EXPECT_GE(pair, 0);
        EXPECT_LT(pair, PairCount(palette));
        used.insert(pair);
      }
    EXPECT_EQ(static_cast<int>(used.size()), n * n) << "palette of " << n;
    EXPECT_EQ(PairNumber(7, 0, palette), 0);
    EXPECT_NE(PairNumber(0, 0, palette), 0);
  }
}

}  // namespace
}  // namespace songbin
