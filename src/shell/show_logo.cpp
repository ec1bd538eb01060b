/*
 * Draws the logo once on page 1 and animates on page 0: each step copies the untouched logo over,
 * draws the banner one row lower and pauses. Page 1 never receives a banner, which is why the copy
 * also wipes the one from the step before. The last step leaves the finished picture on page 0,
 * where the key prompt is added.
 */
#include "shell/show_logo.h"

#include <string_view>

#include "platform/basic.h"
#include "text/codepage.h"

namespace songbin {

namespace {

// Written here in UTF-8 and converted to code page 437 when printed, so size() counts bytes and
// not screen columns.
constexpr std::string_view kFirstLogo[5] = {
    "╔╗  ╔╗ ║   ║ ╔═══╗ ══╦══ ╔═══╗",  //
    "║╚╗╔╝║ ║   ║ ║       ║   ║    ",  //
    "║ ╚╝ ║ ║   ║ ╚═══╗   ║   ║    ",  //
    "║    ║ ║   ║     ║   ║   ║    ",  //
    "║    ║ ╚═══╝ ╚═══╝ ══╩══ ╚═══╝",
};
constexpr std::string_view kSecondLogo[5] = {
    "╔══════╗ ╔══════╗ ╔═╗    ║ ╔══════╗ ╔═════╗   ═══╦═══ ╔═╗    ║",
    "║        ║      ║ ║ ╚╗   ║ ║        ║     ║      ║    ║ ╚╗   ║",
    "╚══════╗ ║      ║ ║  ╚╗  ║ ║   ═══╗ ╠═════╩╗     ║    ║  ╚╗  ║",
    "       ║ ║      ║ ║   ╚╗ ║ ║      ║ ║      ║     ║    ║   ╚╗ ║",
    "╚══════╝ ╚══════╝ ║    ╚═╝ ╚══════╝ ╚══════╝  ═══╩═══ ║    ╚═╝",
};
constexpr int kFirstLogoRow = 2, kFirstLogoCol = 25;
constexpr int kSecondLogoRow = 8, kSecondLogoCol = 10;

constexpr std::string_view kProductLine = "  SONGBIN v1.1 ";
constexpr std::string_view kNotice[4] = {" Catalogue and value ", " your music records, ",
                                         " search, print, total", "   in your terminal  "};
// Equal lengths give the four lines' blue background a straight right edge, at column 48 when they
// start in column 28.
static_assert(kNotice[0].size() == 21 && kNotice[1].size() == 21 && kNotice[2].size() == 21 &&
              kNotice[3].size() == 21);

// The banner: its text between runs of double lines, 80 characters in all.
constexpr std::string_view kBannerText = " SONGBIN  Music Collection Database ";
// The text has 36 characters, so each side gets (80 - 36) / 2 = 22 double lines.
constexpr int kBannerFill = (kScreenCols - static_cast<int>(kBannerText.size())) / 2;
// A text of odd length would fail here: the division rounds down and the row would come out one
// cell short.
static_assert(2 * kBannerFill + kBannerText.size() == kScreenCols);
constexpr unsigned char kDoubleLine = 205;
// Row 14 lies between the second logo, on rows 8 to 12, and the product line on row 16, so the
// banner comes to rest without covering either.
constexpr int kBannerLastRow = 14;
// The pause at each of the banner's 14 steps: the movement takes about a second.
constexpr int kBannerStepMs = 70;

// The logo without the banner, on the page being drawn.
void DrawLogo() {
  for (int i = 0; i < 5; ++i) {
    Color(i == 2 ? kBrightWhite : kLightMagenta, kBlack);
    Locate(kFirstLogoRow + i, kFirstLogoCol);
    Print(Utf8ToCp437(kFirstLogo[i]));
  }
  for (int i = 0; i < 5; ++i) {
    Color(i == 2 ? kLightBlue : kLightCyan, kBlack);
    Locate(kSecondLogoRow + i, kSecondLogoCol);
    Print(Utf8ToCp437(kSecondLogo[i]));
  }
  Color(kLightCyan, kRed);
  Locate(16, 31);
  Print(kProductLine);
  Color(kBrightWhite, kBlue);
  for (int i = 0; i < 4; ++i) {
    Locate(17 + i, 28);
    Print(kNotice[i]);
  }
}

void DrawBanner(int row) {
  Color(kYellow, kRed);
  Locate(row, 1);
  PrintRepeat(kDoubleLine, kBannerFill);
  Print(kBannerText);
  PrintRepeat(kDoubleLine, kBannerFill);
}

}  // namespace

void ShowLogo() {
  ViewPrintAll();
  Color(kLightGrey, kBlack);
  ScreenPages(1, 1);
  ClearWindow();
  DrawLogo();
  for (int row = 1; row <= kBannerLastRow; ++row) {
    CopyPage(1, 0);
    ScreenPages(0, 0);
    DrawBanner(row);
    M().clock.Pause(kBannerStepMs);
    ScreenPages(1, 1);
  }
  // The loop ends with page 1 selected, which has no banner, so page 0 must be selected again
  // before the prompt is printed.
  ScreenPages(0, 0);
  Color(kLightRed, kBlack);
  Locate(25, 2);
  Print(" Press Any key... ");
  WaitKey();
  ClearWindow();
}

}  // namespace songbin
