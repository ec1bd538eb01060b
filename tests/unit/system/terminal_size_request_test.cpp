/*
 * Checks that the request to enlarge the terminal shortens step by step as the width shrinks,
 * first at chosen widths and then as a length limit over a range.
 */
#include <gtest/gtest.h>

#include <string>

#include "system/terminal/size_request.h"

namespace songbin {
namespace {

TEST(TerminalSizeRequest, TheLongestFormThatFitsTheWidth) {
  // Widths sit on both sides of a switch: the longest text is 52 characters here, so it appears at
  // 52 columns and gives way at 51.
  struct Case {
    int cols;
    int rows;
    const char* text;
  } cases[] = {
      {79, 30, "Please enlarge the terminal to 80 x 25 (now 79 x 30)"},
      {52, 20, "Please enlarge the terminal to 80 x 25 (now 52 x 20)"},
      {51, 20, "Enlarge the terminal to 80 x 25 (now 51 x 20)"},
      {49, 20, "Enlarge the terminal to 80 x 25 (now 49 x 20)"},
      {32, 20, "Enlarge to 80 x 25 (now 32 x 20)"},
      {31, 20, "Enlarge to 80 x 25"},
      {120, 24, "Please enlarge the terminal to 80 x 25 (now 120 x 24)"},
      {18, 10, "Enlarge to 80 x 25"},
      {17, 10, "80 x 25"},
      {7, 3, "80 x 25"},
      {6, 3, "80x25"},
      {5, 1, "80x25"},
      {2, 8, "80x25"},  // shown over three rows
  };
  for (const Case& c : cases)
    EXPECT_EQ(SizeRequestText(c.cols, c.rows), c.text) << c.cols << " x " << c.rows;
  // Starts at 5 because the shortest text, "80x25", has five characters and cannot fit a narrower
  // line.
  for (int cols = 5; cols < 80; ++cols)
    EXPECT_LE(SizeRequestText(cols, 24).size(), static_cast<std::size_t>(cols)) << cols;
}

}  // namespace
}  // namespace songbin
