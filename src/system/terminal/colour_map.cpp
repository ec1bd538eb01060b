/*
 * Fits the PC's 16 colours and blink to what a terminal can show. ColourEntry may choose a
 * direct-colour terminal entry, and PaletteFor picks a palette from the colours and pairs
 * available. ColoursFor then turns a PC foreground and background into ANSI numbers and
 * attributes; PairNumber numbers that pair, and TerminalColourNumber gives the terminal's own
 * number for each colour. Nothing is kept between calls.
 */
#include "system/terminal/colour_map.h"

#include <array>
#include <cstring>
#include <string_view>
#include <utility>

namespace songbin {

namespace {

int PaletteSize(Palette palette) {
  // The two large palettes also count 16, because pairs are numbered by ANSI colour, not by the
  // terminal's number.
  return palette == Palette::kEight ? 8 : 16;
}

// The PC's 16 colours as RGB, in ANSI order (so that ANSI 4 is the PC's blue).
constexpr std::array<int, 16> kAnsiRgb = {
    0x000000, 0xAA0000, 0x00AA00, 0xAA5500, 0x0000AA, 0xAA00AA, 0x00AAAA, 0xAAAAAA,
    0x555555, 0xFF5555, 0x55FF55, 0xFFFF55, 0x5555FF, 0xFF55FF, 0x55FFFF, 0xFFFFFF,
};

int Distance(int a, int b) {
  int sum = 0;
  for (int shift : {16, 8, 0}) {
    const int d = ((a >> shift) & 0xFF) - ((b >> shift) & 0xFF);
    sum += d * d;
  }
  return sum;
}

// The RGB value of fixed colour 16..255: a 6 x 6 x 6 cube, then 24 greys.
int FixedRgb(int number) {
  static constexpr int kLevels[6] = {0, 95, 135, 175, 215, 255};
  if (number >= 232) {
    const int grey = 8 + 10 * (number - 232);
    return grey << 16 | grey << 8 | grey;
  }
  // The offset is read as three base-6 digits: 124 gives 108, digits 3, 0, 0, so 0xAF0000.
  const int i = number - 16;
  return kLevels[i / 36] << 16 | kLevels[i / 6 % 6] << 8 | kLevels[i % 6];
}

// Terminals whose direct-colour entry is not their TERM with "-direct" for its colour suffix.
constexpr std::pair<std::string_view, std::string_view> kDirectEntries[] = {
    {"xterm-kitty", "kitty-direct"},  // kitty
    {"gnome", "vte-direct"},          // GNOME Terminal's own entries: it is VTE
    {"gnome-256color", "vte-direct"},
};

int NearestFixed(int rgb) {
  int best = 16;
  for (int number = 16; number < 256; ++number)
    if (Distance(FixedRgb(number), rgb) < Distance(FixedRgb(best), rgb)) best = number;
  return best;
}

}  // namespace

std::string ColourEntry(const std::string& term, const char* colorterm, bool keepTheme,
                        bool termHasRgb, const std::function<bool(const std::string&)>& known) {
  const bool direct = colorterm != nullptr && (std::strcmp(colorterm, "truecolor") == 0 ||
                                               std::strcmp(colorterm, "24bit") == 0);
  if (!direct || keepTheme || termHasRgb) return term;
  for (const auto& [name, entry] : kDirectEntries)
    if (term == name && known(std::string(entry))) return std::string(entry);
  std::string_view base = term;
  for (std::string_view suffix : {"-256color", "-88color", "-16color", "-color"})
    if (base.size() > suffix.size() && base.ends_with(suffix)) {
      base.remove_suffix(suffix.size());
      break;
    }
  const std::string sibling = std::string(base) + "-direct";
  return known(sibling) ? sibling : term;
}

Palette PaletteFor(int colours, int pairs, bool keepTheme) {
  // The pair limits are full squares, 16 x 16 and 8 x 8, so that PairNumber always fits. Keeping
  // the theme rules out fixed RGB colours and leaves the terminal's own 16 or 8.
  if (colours >= 0x1000000 && pairs >= 256 && !keepTheme) return Palette::kDirect;
  if (colours >= 256 && pairs >= 256 && !keepTheme) return Palette::kFixed256;
  if (colours >= 16 && pairs >= 256) return Palette::kSixteen;
  if (colours >= 8 && pairs >= 64) return Palette::kEight;
  return Palette::kMono;
}

int AnsiColour(int pc) {
  // PC order is blue-green-red bits; ANSI order is red-green-blue.
  static constexpr int kDark[8] = {0, 4, 2, 6, 1, 5, 3, 7};
  // Bit 3, brightness, is the same in both orders: PC 12 gives kDark[4] + 8 = 9.
  return kDark[pc & 7] + (pc & 8);
}

int TerminalColourNumber(int ansi, Palette palette) {
  switch (palette) {
    case Palette::kFixed256:
      return NearestFixed(kAnsiRgb[ansi & 15]);
    case Palette::kDirect:
      // Direct-colour entries commonly read 0 to 7 as palette numbers, so black is sent as the
      // nearly black 0x010101.
      return kAnsiRgb[ansi & 15] < 8 ? 0x010101 : kAnsiRgb[ansi & 15];
    default:
      return ansi;
  }
}

TerminalColours ColoursFor(int fg, int bg, Palette palette) {
  TerminalColours out;
  out.blink = fg >= 16;
  const int fore = fg & 15;
  const int back = bg & 15;
  if (palette == Palette::kMono) {
    out.bold = (fore & 8) != 0;
    out.reverse = (back & 7) != 0;
    return out;
  }
  if (palette == Palette::kEight) {
    out.fg = AnsiColour(fore & 7);
    out.bg = AnsiColour(back & 7);
    out.bold = (fore & 8) != 0;
  } else {
    out.fg = AnsiColour(fore);
    out.bg = AnsiColour(back);
  }
  // Black on black would be pair 0, which curses keeps for the default colours. The cell is marked
  // blank and given foreground 7, so pair 56 with eight colours or 112 with sixteen.
  if (out.fg == 0 && out.bg == 0 && !out.bold) {
    out.blank = true;
    out.fg = 7;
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
  return fg * PaletteSize(palette) + bg;
}

}  // namespace songbin
