/*
 * Blanks the whole screen to black, draws the box and its text at fixed positions, then runs a
 * view that ends on an unused key or when its time is up. The data file is closed only after that
 * view has ended, inside SongbinMain's try block, so an exception thrown while closing still ends
 * in the fatal report.
 */
#include "shell/exit_screen.h"

#include <string_view>

#include "datafile/data_file.h"
#include "platform/basic.h"
#include "ui/forms/control.h"
#include "ui/forms/view.h"

namespace songbin {

namespace {

constexpr std::string_view kNoticeTitle = "SONGBIN Music Collection";
constexpr std::string_view kNoticeLines[3] = {"Catalogue your music.", "Made for the terminal",
                                              "Goodbye and thank you"};
// The sizes go with the fixed columns below: the title from column 27 ends at 50, and the
// 21-character lines from column 29 end at 49.
static_assert(kNoticeTitle.size() == 24);
static_assert(kNoticeLines[0].size() == 21 && kNoticeLines[1].size() == 21 &&
              kNoticeLines[2].size() == 21);

constexpr int kShowMs = 4000;

// The notice waits for a key, or its time.
class NoticeView : public View {
 public:
  NoticeView() { CloseAfter(kShowMs, 0); }

 protected:
  void UnusedKey(const std::string& /*key*/) override { Close(); }
  bool ReadsKeys(const MouseCell& /*pointer*/) const override { return true; }
};

void DrawBox() {
  DrawFrame({3, 19, 8, 40}, kBrightWhite, kBlue, FrameStyle::kDouble);
}

}  // namespace

int ExitScreen() {
  ViewPrintAll();
  Color(kBlack, kBlack);
  ClearWindow();
  DrawBox();
  Color(kYellow, kBlack);
  Locate(5, 27);
  Print(kNoticeTitle);
  for (int i = 0; i < 3; ++i) {
    Locate(6 + i, 29);
    Print(kNoticeLines[i]);
  }
  NoticeView notice;
  notice.Run();
  CloseDataFile();
  return 0;
}

}  // namespace songbin
