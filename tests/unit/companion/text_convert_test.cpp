// Field text from code page 437 back to UTF-8: every byte shows as its glyph and comes back.
#include "companion/text_convert.h"

#include <gtest/gtest.h>

#include "text/codepage.h"

namespace songbin::companion {
namespace {

TEST(FieldToUtf8, DropsTrailingBlanksOnlyAndShowsEveryByte) {
  EXPECT_EQ(FieldToUtf8("  Kind of Blue   "), "  Kind of Blue");
  EXPECT_EQ(FieldToUtf8(std::string("Short\0\0\0", 8), true), "Short");  // a record read short
  EXPECT_EQ(FieldToUtf8(std::string("Nul\0\0 ", 6)), "Nul\u2400\u2400");
  EXPECT_EQ(FieldToUtf8(std::string(60, ' ')), "");
  EXPECT_EQ(FieldToUtf8("\x01\x0A\x0D\x7F\xFE"), "\u263A\u25D9\u266A\u2302\u25A0");
}

TEST(Escaped, ShowsControlBytesAndBytesThatAreNotUtf8AsEscapes) {
  EXPECT_EQ(Escaped(std::string("a\0b\r\n\x7F", 6)), "a\\x00b\\x0D\\x0A\\x7F");
  EXPECT_EQ(Escaped("caf\xE9 \u00e9 \u0085"), "caf\\xE9 \u00e9 \\x85");
}

// Every byte comes back as it went out.
TEST(FieldToUtf8, EveryByteOfCodePage437ComesBackExactly) {
  std::string all;
  for (int b = 0; b < 256; ++b) all += static_cast<char>(b);
  ToCp437 convert;
  const Converted back = convert(FieldToUtf8(all));
  EXPECT_EQ(back.bytes, all);
  EXPECT_TRUE(back.replaced.empty());
}

}  // namespace
}  // namespace songbin::companion
