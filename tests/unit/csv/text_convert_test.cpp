// Field text between UTF-8 and code page 437: what code page 437 holds stays exact, the rest is
// transliterated and each change is told.
#include "csv/text_convert.h"

#include <gtest/gtest.h>

#include "platform/codepage.h"

namespace songbin::csv {
namespace {

TEST(ToCp437, KeepsWhatCodePage437HoldsAndTransliteratesTheRest) {
  const struct {
    std::string in;
    std::string out;
    std::vector<std::pair<std::string, std::string>> replaced;
  } cases[] = {
      {"Abbey Road", "Abbey Road", {}},
      {"Caf\u00e9 \u00bd", "Caf\x82 \xAB", {}},    // é and ½ are in code page 437
      {"\u263A\u2302\u25A0", "\x01\x7F\xFE", {}},  // so are the PC's symbols
      {"A\u2014B", "A-B", {{"\u2014", "-"}}},      // a long dash is a dash
      {"\u201cHi\u201d", "\"Hi\"", {{"\u201c", "\""}, {"\u201d", "\""}}},
      {"S\u00e3o", "Sao", {{"\u00e3", "a"}}},
      {"e\u0301", "\x82", {}},                    // composed first: é is in code page 437
      {"n\u0303o", "\xA4o", {}},                  // ñ
      {"a\u0303", "a", {{"\u00e3", "a"}}},        // ã is not: its letter stays
      {"q\u0301", "q", {{"\u0301", ""}}},         // an accent no letter takes is dropped
      {"e\u0323\u0302", "e", {{"\u1ec7", "e"}}},  // two marks: ệ
      {"\u65e5", "?", {{"\u65e5", "?"}}},
      {"a\tb\nc", "a b c", {{"\t", " "}, {"\n", " "}}},      // control characters are blanks
      {"a\r\nb\rc", "a b c", {{"\r\n", " "}, {"\r", " "}}},  // one line end, one blank
      {"a\u2400b", std::string("a\0b", 3), {}},              // the symbol for a null is byte 0
  };
  ToCp437 convert;
  for (const auto& c : cases) {
    const Converted got = convert(c.in);
    EXPECT_EQ(got.bytes, c.out) << c.in;
    EXPECT_EQ(got.replaced, c.replaced) << c.in;
    EXPECT_TRUE(got.validUtf8) << c.in;
  }
}

TEST(ToCp437, TellsTextThatIsNotUtf8) {
  ToCp437 convert;
  for (const std::string bad : {"caf\xE9", "\xC0\x80", "\xED\xA0\x80", "ab\xE2\x82"})
    EXPECT_FALSE(convert(bad).validUtf8) << bad;
}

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
}  // namespace songbin::csv
