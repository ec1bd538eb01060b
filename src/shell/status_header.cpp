#include "shell/status_header.h"

#include "datafile/data_file.h"
#include "platform/basic.h"

namespace songbin {

namespace {

constexpr unsigned char kDoubleLine = 205;
constexpr unsigned char kSingleLine = 196;

void FullRow(int row, unsigned char ch) {
  Locate(row, 1);
  PrintRepeat(ch, kScreenCols);
}

}  // namespace

void StatusHeader() {
  ViewPrintAll();
  Color(7, 1);
  ClearWindow();

  Color(5, 7);
  FullRow(1, 0);
  Locate(1, 1);
  PrintRepeat(0, 26);
  Print(">>  S O N G B I N  <<");

  Color(15, 1);
  Locate(3, 1);
  Print("Current file: ");
  Color(7);
  Print(CurrentFileName);
  Color(15);
  Locate(3, 30);
  Print("Current mode: ");
  Locate(3, 55);
  Print("Current time: ");
  Color(7);
  Print(M().clock.TimeOfDayText());

  Color(11, 1);
  FullRow(2, kDoubleLine);
  FullRow(4, kDoubleLine);
  FullRow(24, kSingleLine);

  Color(0, 7);
  FullRow(25, 0);
}

}  // namespace songbin
