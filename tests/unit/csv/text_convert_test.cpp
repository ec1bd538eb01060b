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
      {"e\u0301", "e", {{"\u0301", ""}}},  // a combining accent is dropped
      {"\u65e5", "?", {{"\u65e5", "?"}}},
      {"a\tb\nc", "a b c", {{"\t", " "}, {"\n", " "}}},  // control characters are blanks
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
  EXPECT_EQ(FieldToUtf8(std::string("Short\0\0\0", 8)), "Short");  // a record read short
  EXPECT_EQ(FieldToUtf8(std::string(60, ' ')), "");
  EXPECT_EQ(FieldToUtf8("\x01\x0A\x0D\x7F\xFE"), "\u263A\u25D9\u266A\u2302\u25A0");
}

// Every byte but 0 comes back as it went out.
TEST(FieldToUtf8, EveryByteOfCodePage437ComesBackExactly) {
  std::string all;
  for (int b = 1; b < 256; ++b) all += static_cast<char>(b);
  ToCp437 convert;
  const Converted back = convert(FieldToUtf8(all));
  EXPECT_EQ(back.bytes, all);
  EXPECT_TRUE(back.replaced.empty());
}

}  // namespace
}  // namespace songbin::csv
