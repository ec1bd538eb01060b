// The text screen's rules the widgets rely on: wrapping, the text window, pages, blank cells.
#include <gtest/gtest.h>

#include <string>

#include "platform/screen.h"

namespace songbin {
namespace {

// A cell holding byte 0 shows as a dot, which keeps it apart from a cell where a blank was
// printed. A printed dot would look the same, so the tests print none.
std::string Cells(const TextScreen& s, int page, int row, int first, int last) {
  std::string out;
  for (int col = first; col <= last; ++col) {
    const std::uint8_t ch = s.At(page, row, col).ch;
    out += ch == 0 ? '.' : static_cast<char>(ch);
  }
  return out;
}

TEST(ScreenModelTest, TextPastColumn80ContinuesOnTheNextRow) {
  TextScreen s;
  s.Locate(3, 79);
  s.Print("abc");
  EXPECT_EQ(Cells(s, 0, 3, 79, 80), "ab");
  EXPECT_EQ(Cells(s, 0, 4, 1, 2), "c.");
  EXPECT_EQ(s.CursorRow(), 4);
  EXPECT_EQ(s.CursorCol(), 2);
}

TEST(ScreenModelTest, FillingRow25ToColumn80DoesNotScroll) {
  TextScreen s;
  s.Locate(1, 1);
  s.Print("top");
  s.Locate(25, 1);
  // The 80th character leaves the cursor at column 81, a wrap still owed. Wrapping at once would
  // scroll "top" off row 1 although nothing needs the new row yet.
  s.Repeat('-', 80);
  EXPECT_EQ(Cells(s, 0, 1, 1, 3), "top");
  EXPECT_EQ(Cells(s, 0, 25, 79, 80), "--");
  EXPECT_EQ(s.CursorRow(), 25);
  EXPECT_EQ(s.CursorCol(), 81);
  s.Print("x");  // only the next character moves on, and scrolls
  EXPECT_EQ(Cells(s, 0, 24, 1, 2), "--");
  EXPECT_EQ(Cells(s, 0, 25, 1, 2), "x.");
}

TEST(ScreenModelTest, ScrollingAndClearingStayInsideTheWindow) {
  TextScreen s;
  s.SetColor(kLightGrey, kBlue);
  // Each row gets its own letter, A for row 1 up to Y for row 25, so a letter found later tells
  // which row it came from.
  for (int row = 1; row <= 25; ++row) {
    s.Locate(row, 1);
    s.Print(std::string(1, static_cast<char>('A' + row - 1)));
  }
  s.SetWindow(5, 23);
  EXPECT_EQ(s.CursorRow(), 5);
  s.SetColor(kYellow, kRed);
  s.Locate(23, 1);
  // A new line on the window's last row scrolls rows 5 to 23 only: E is lost, F rises to row 5 and
  // W from row 23 to 22. D in row 4 and X in row 24 lie outside and stay.
  s.NewLine();
  EXPECT_EQ(Cells(s, 0, 4, 1, 1), "D");
  EXPECT_EQ(Cells(s, 0, 5, 1, 1), "F") << "row 5 scrolled away";
  EXPECT_EQ(Cells(s, 0, 22, 1, 1), "W");
  EXPECT_EQ(Cells(s, 0, 23, 1, 1), ".");
  EXPECT_EQ(s.At(0, 23, 1).bg, 4) << "the new row takes the current background";
  EXPECT_EQ(Cells(s, 0, 24, 1, 1), "X");
  s.ClearWindow();
  EXPECT_EQ(Cells(s, 0, 4, 1, 1), "D");
  EXPECT_EQ(Cells(s, 0, 12, 1, 1), ".");
  EXPECT_EQ(Cells(s, 0, 24, 1, 1), "X");
  EXPECT_EQ(s.CursorRow(), 5);
}

// A run of one character (the dialogs' boxes, blanking a row) wraps and scrolls as text does, a
// row's worth at a time, in the current colours.
TEST(ScreenModelTest, ARunOfOneCharacterWrapsAndScrollsInsideTheWindow) {
  TextScreen s;
  s.SetWindow(5, 7);
  s.SetColor(kYellow, kBlue);
  s.Locate(7, 79);
  // Two characters fill row 7, the third scrolls the window and starts a row of 80, and the 83rd
  // scrolls again and lands in column 1. The first two therefore end in row 5 and the full row in
  // row 6.
  s.Repeat('=', 83);
  EXPECT_EQ(Cells(s, 0, 5, 78, 80), ".==") << "the first two, scrolled up twice";
  EXPECT_EQ(Cells(s, 0, 6, 1, 80), std::string(80, '='));
  EXPECT_EQ(Cells(s, 0, 7, 1, 2), "=.");
  EXPECT_EQ(s.At(0, 6, 40).fg, 14);
  EXPECT_EQ(s.At(0, 6, 40).bg, 1);
  EXPECT_EQ(s.CursorRow(), 7);
  EXPECT_EQ(s.CursorCol(), 2);
  s.Repeat('x', 0);
  EXPECT_EQ(s.CursorCol(), 2) << "a run of none writes nothing";
}

TEST(ScreenModelTest, PagesCopyAndDrawApart) {
  TextScreen s;
  s.SetColor(kCyan, kMagenta);
  s.Locate(10, 10);
  s.Print("page0");
  s.CopyPage(0, 1);
  EXPECT_EQ(s.GetPage(1), s.GetPage(0));
  // The first argument is the page drawn on and the second the page shown, so the next text
  // changes page 1 while page 0 stays on view.
  s.SetPages(1, 0);
  s.Locate(10, 10);
  s.Print("PAGE1");
  EXPECT_EQ(Cells(s, 0, 10, 10, 14), "page0");
  EXPECT_EQ(Cells(s, 1, 10, 10, 14), "PAGE1");
  EXPECT_EQ(s.ShownPage(), 0);
  EXPECT_EQ(s.CursorRowOf(0), 10);
  EXPECT_EQ(s.CursorColOf(0), 15);
  s.SetPages(0, 0);
  EXPECT_EQ(s.CursorCol(), 15) << "each page keeps its own cursor";
}

TEST(ScreenModelTest, SettingOnlyTheForegroundOrOnlyTheBackgroundKeepsTheOther) {
  TextScreen s;
  s.SetColor(kBrightWhite, kRed);
  s.SetColor(kBlack);
  EXPECT_EQ(s.Foreground(), 0);
  EXPECT_EQ(s.Background(), 4);
  s.SetColor(Attribute{.fore = kYellow, .back = kRed, .blink = true});
  // The blink flag adds 16 to the colour number: yellow is 14, so the foreground reads 30.
  EXPECT_EQ(s.Foreground(), 30) << "16 and above blink";
  s.SetBackground(kBlue);
  EXPECT_EQ(s.Foreground(), 30) << "setting only the background keeps the foreground";
  EXPECT_EQ(s.Background(), 1);
  EXPECT_EQ(s.Colours(), (Attribute{.fore = kYellow, .back = kBlue, .blink = true}));
}

TEST(ScreenModelTest, NextZoneStopsAtColumnsOneMoreThanAMultipleOf14) {
  TextScreen s;
  s.Locate(1, 1);
  s.Print("ab");
  s.NextZone();
  EXPECT_EQ(s.CursorCol(), 15);
  // Starting exactly on a zone's first column, 15, still moves a whole zone on, to 29, instead of
  // staying put.
  s.NextZone();
  EXPECT_EQ(s.CursorCol(), 29);
}

}  // namespace
}  // namespace songbin
