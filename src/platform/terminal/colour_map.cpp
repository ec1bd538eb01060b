/*
 * Maps PC text colours to what a terminal can draw. PaletteFor picks the palette, ColoursFor turns
 * a cell into ANSI numbers and attributes, and PairNumber numbers such a pair. Callers must pass
 * one palette throughout, as it sets both colour range and pair stride.
 */
#include "platform/terminal/colour_map.h"

namespace songbin {

namespace {
int PaletteSize(Palette palette) {
  return palette == Palette::kSixteen ? 16 : 8;
}
}  // namespace

Palette PaletteFor(int colours, int pairs) {
  if (colours >= 16 && pairs >= 256) return Palette::kSixteen;
  if (colours >= 8 && pairs >= 64) return Palette::kEight;
  return Palette::kMono;
}

int AnsiColour(int pc) {
  // PC order is blue-green-red bits; ANSI order is red-green-blue.
  static constexpr int kDark[8] = {0, 4, 2, 6, 1, 5, 3, 7};
  // The bright bit is the same in both orders: PC 9 gives kDark[1] + 8 = 12.
  return kDark[pc & 7] + (pc & 8);
}

TerminalColours ColoursFor(int fg, int bg, Palette palette) {
  TerminalColours out;
  out.blink = fg >= 16;
  const int fore = fg & 15;
  const int back = bg & 15;
  if (palette == Palette::kSixteen) {
    out.fg = AnsiColour(fore);
    out.bg = AnsiColour(back);
    return out;
  }
  out.fg = AnsiColour(fore & 7);
  out.bg = AnsiColour(back & 7);
  out.bold = (fore & 8) != 0;
  if (palette == Palette::kMono) {
    // Tested before out.bg is zeroed below.
    out.reverse = out.bg != 0;
    out.fg = 7;
    out.bg = 0;
  }
  return out;
}

int PairCount(Palette palette) {
  if (palette == Palette::kMono) return 1;
  const int n = PaletteSize(palette);
  return n * n;
}

int PairNumber(int fg, int bg, Palette palette) {
  if (palette == Palette::kMono) return 0;
  const int n = PaletteSize(palette);
  const int index = fg * n + bg;
  const int fixed = 7 * n;  // light grey on black
  if (index == fixed) return 0;
  // Swapping keeps numbers unique: with n = 8, 7 on 0 (index 56) becomes 0 and 0 on 0 becomes 56.
  if (index == 0) return fixed;
  return index;
}

}  // namespace songbin
