#include "shell/status_header.h"

#include "datafile/data_file.h"
#include "platform/basic.h"

namespace songbin {

namespace {

constexpr unsigned char kDoubleLine = 205;
// The current file's name stands in columns 15 to 28, so a blank stays before "Current mode: ".
constexpr std::size_t kNameCells = 14;
constexpr std::size_t kNameHead = 6, kNameTail = 5;
constexpr unsigned char kSingleLine = 196;

void FullRow(int row, unsigned char ch) {
  Locate(row, 1);
  PrintRepeat(ch, kScreenCols);
}

}  // namespace

// A longer name keeps its first 6 and last 5 characters (where the extension is) with "..."
// between them.
std::string HeaderFileName(const std::string& name) {
  if (name.size() <= kNameCells) return name;
  return name.substr(0, kNameHead) + "..." + name.substr(name.size() - kNameTail);
}

void StatusHeader() {
  ViewPrintAll();
  Color(kLightGrey, kBlue);
  ClearWindow();

  Color(kMagenta, kLightGrey);
  FullRow(1, 0);
  Locate(1, 1);
  PrintRepeat(0, 26);
  Print(">>  S O N G B I N  <<");

  Color(kBrightWhite, kBlue);
  Locate(3, 1);
  Print("Current file: ");
  Color(kLightGrey);
  Print(HeaderFileName(CurrentFileName));
  Color(kBrightWhite);
  Locate(3, 30);
  Print("Current mode: ");
  Locate(3, 55);
  Print("Current time: ");
  Color(kLightGrey);
  Print(M().clock.TimeOfDayText());

  Color(kLightCyan, kBlue);
  FullRow(2, kDoubleLine);
  FullRow(4, kDoubleLine);
  FullRow(24, kSingleLine);

  Color(kBlack, kLightGrey);
  FullRow(25, 0);
}

}  // namespace songbin
