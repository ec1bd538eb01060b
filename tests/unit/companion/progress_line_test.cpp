// The progress line: redrawn in place, never wider than the terminal, erased at the end, and
// nothing at all when it is off.
#include "companion/progress_line.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace songbin::companion {
namespace {

// Compares the exact bytes ProgressLine writes to a string stream, and the texts Fitted gives for
// a number of columns. The text comes from a function handed to Update. A zero interval keeps time
// from holding back a redraw.
TEST(ProgressLine, RedrawsInPlaceAndErasesItselfAtTheEnd) {
  std::ostringstream err;
  {
    // A width of 20 leaves 19 columns for text: 18 characters and the ellipsis.
    ProgressLine line(err, true, 20, std::chrono::milliseconds(0));
    line.Update([] { return std::string("1 file, 0 albums: Music"); });
    line.Update([] { return std::string("2 files, 1 album: M\x1b"); });
    line.Clear();
    err << "report\n";
  }
  EXPECT_EQ(err.str(),
            "\r1 file, 0 albums: \xE2\x80\xA6\x1b[K"
            "\r2 files, 1 album: \xE2\x80\xA6\x1b[K"
            "\r\x1b[Kreport\n");

  std::ostringstream off;
  {
    ProgressLine line(off, false, 80, std::chrono::milliseconds(0));
    line.Update([] { return std::string("never shown"); });
  }
  EXPECT_EQ(off.str(), "");
}

TEST(ProgressLine, FitsTheWidthCountingWideCharactersTwice) {
  struct Case {
    const char* text;
    int columns;
    const char* fitted;
  };
  // The four Cyrillic letters need 8 columns; in 7, three letters take 6 and the ellipsis the
  // last. The ellipsis is given even for 0 columns.
  const Case cases[] = {
      {"short", 10, "short"},
      {"exactly10!", 10, "exactly10!"},
      {"eleven char", 10, "eleven ch\xE2\x80\xA6"},
      {"\xD0\x9A\xD0\xB8\xD0\xBD\xD0\xBE", 8, "\xD0\x9A\xD0\xB8\xD0\xBD\xD0\xBE"},  // Кино
      {"\xD0\x9A\xD0\xB8\xD0\xBD\xD0\xBE", 7, "\xD0\x9A\xD0\xB8\xD0\xBD\xE2\x80\xA6"},
      {"abc", 0, "\xE2\x80\xA6"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ProgressLine::Fitted(c.text, c.columns), c.fitted) << c.text << " in " << c.columns;
}

}  // namespace
}  // namespace songbin::companion
