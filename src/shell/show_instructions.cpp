/*
 * Shows two fixed pages of text, each built the same way: clear the screen, draw the shared
 * heading, print a table of positioned lines, then put a prompt on row 25 and wait for a key. The
 * helpers set their own colours and positions, so they depend on no earlier cursor position.
 */
#include "shell/show_instructions.h"

#include <string_view>

#include "platform/basic.h"
#include "text/codepage.h"

namespace songbin {

namespace {

struct Line {
  int row;
  int col;
  std::string_view text;
};

constexpr Line kFirstPage[] = {
    {4, 1, "SONGBIN is a VERY easy to use database designed for keeping track of your"},
    {5, 1, "music collection. It's easy to use and prompts you as you go."},
};

// Rows left out of the table, such as 16 and 20, stay blank and separate the paragraphs.
constexpr Line kSecondPage[] = {
    {13, 5, "Note that REMOVING a record merely markes that record empty, that"},
    {14, 5, "same record number will be re-used when more are added. It will"},
    {15, 5, "continue to show as a record number even if empty."},
    {17, 1, "All Text Fields are limited to 60 characters per field. Data files cannot"},
    {18, 1, "exceed 32000 records. Numeric fields are limited to 7 characters. Maximum "},
    {19, 1, "total values = 2,000,000,000."},
    {21, 1, "If entering numeric data in the last field, DO NOT ENTER COMMAS,"},
    {22, 1, "DITTOS or DOLLAR SIGNS. You MAY enter decimal points if needed. "},
};

constexpr unsigned char kSmallSquare = 254;

// Rows 1 and 2, the same on both pages.
void DrawHeading() {
  Color(kRed, kBlack);
  Locate(1, 1);
  // The squares fill the whole row first; the 14-character title then overwrites columns 31 to 44.
  PrintRepeat(kSmallSquare, kScreenCols);
  Color(kBrightWhite, kBlack);
  Locate(1, 31);
  Print(" INSTRUCTIONS ");
  Color(kYellow, kBlack);
  Locate(2, 32);
  Print("SONGBIN  v1.1");
}

// The array's length is deduced, so pages of different lengths, here 2 and 8 lines, need no count
// or end marker.
template <std::size_t N>
void DrawLines(const Line (&lines)[N]) {
  Color(kLightGrey, kBlack);
  for (const Line& line : lines) {
    Locate(line.row, line.col);
    Print(line.text);
  }
}

void DrawPrompt(std::string_view prompt) {
  Color(kYellow, kBlack);
  Locate(25, 1);
  Print(prompt);
}

}  // namespace

void ShowInstructions() {
  ViewPrintAll();
  // The clear uses the current background, and the main menu sets no colours before this choice,
  // so black is set here.
  ColorBackground(kBlack);
  ClearWindow();
  DrawHeading();
  DrawLines(kFirstPage);
  DrawPrompt("More (Y/n)?");
  if (UpperCase(WaitKey()) == "N") return;

  ClearWindow();
  DrawHeading();
  DrawLines(kSecondPage);
  DrawPrompt("Press Any Key...");
  WaitKey();
}

}  // namespace songbin
