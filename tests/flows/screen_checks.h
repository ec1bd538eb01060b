#pragma once
// Helpers for flow tests that hold whole screens: a busy backdrop that shows any stray write, and
// a comparison of a page against literal rows.
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "platform/basic.h"
#include "platform/screen.h"
#include "text/codepage.h"

namespace songbin::testing {

using ScreenRows = std::array<std::string, kScreenRows>;

// Fills page 0 with letters in changing colours, every cell different from its neighbours.
inline void DrawBackdrop() {
  ScreenPages(0, 0);
  for (int row = 1; row <= kScreenRows; ++row)
    for (int col = 1; col <= kScreenCols; ++col) {
      Color(static_cast<PcColour>((row + col) % 16), static_cast<PcColour>((row * 3 + col) % 8));
      Locate(row, col);
      Print(std::string(1, static_cast<char>('A' + (row * col) % 26)));
    }
  Color(kLightGrey, kBlack);
}

inline void ExpectRows(const TextScreen& screen, int page, const ScreenRows& rows) {
  for (int row = 1; row <= kScreenRows; ++row)
    EXPECT_EQ(screen.RowText(page, row), rows[row - 1]) << "row " << row;
}

// The colours of columns first..last of a row, as RowColours writes them.
inline std::string Colours(const TextScreen& screen, int page, int row, int first, int last) {
  return screen.RowColours(page, row).substr(2 * (first - 1), 2 * (last - first + 1));
}

// The text of columns first..last of a row, as UTF-8 (code 0 shows as a blank).
inline std::string Text(const TextScreen& screen, int page, int row, int first, int last) {
  std::string bytes;
  for (int col = first; col <= last; ++col) {
    const std::uint8_t ch = screen.At(page, row, col).ch;
    bytes += static_cast<char>(ch == 0 ? ' ' : ch);
  }
  return Cp437ToUtf8(bytes);
}

inline std::string Repeated(const std::string& unit, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += unit;
  return out;
}

}  // namespace songbin::testing
