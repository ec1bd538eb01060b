// CSV files in the encodings people's tools save: each read as UTF-8, the guess told.
#include "companion/decode_text.h"

#include <gtest/gtest.h>

namespace songbin::companion {
namespace {

TEST(DecodeText, ReadsUtf8Utf16AndWindows1252AsTheyCome) {
  const struct {
    std::string bytes;
    std::string utf8;
    std::string readAs;
    bool guessed;
  } cases[] = {
      {"Caf\xC3\xA9\n", "Caf\u00e9\n", "UTF-8", false},
      {"\xEF\xBB\xBF"
       "Caf\xC3\xA9\r\n",
       "Caf\u00e9\r\n", "UTF-8", false},
      {std::string("\xFF\xFEO\0\xE9\0\n\0=\xD8\x00\xDE", 12), "O\u00e9\n\U0001F600", "UTF-16LE",
       false},
      {std::string("\xFE\xFF\0O\0\xE9", 6), "O\u00e9", "UTF-16BE", false},
      {"Caf\xE9 \x80 \x93x\x94;12,50\n", "Caf\u00e9 \u20ac \u201cx\u201d;12,50\n", "Windows-1252",
       true},
      // UTF-8 with one stray byte stays UTF-8: that row is at fault, not the others.
      {"Caf\xC3\xA9\nna\xEFve\n", "Caf\xC3\xA9\nna\xEFve\n", "UTF-8", false},
  };
  for (const auto& c : cases) {
    const DecodedText got = DecodeText(c.bytes);
    EXPECT_EQ(got.utf8, c.utf8) << c.readAs;
    EXPECT_EQ(got.readAs, c.readAs);
    EXPECT_EQ(got.guessed, c.guessed) << c.readAs;
    EXPECT_EQ(got.error, "") << c.readAs;
  }
}

TEST(DecodeText, AnEncodingGivenIsReadThroughIconvAndAWrongByteToldWithItsLine) {
  EXPECT_EQ(DecodeText("Caf\x82\n", "CP437").utf8, "Caf\u00e9\n");
  EXPECT_EQ(DecodeText("na\xEFve", "utf8").utf8, "na\xEFve");  // each row tells its own
  const DecodedText wrong = DecodeText("Title\nOK\nCaf\xFF\n", "ASCII");
  EXPECT_EQ(wrong.errorLine, 3);
  EXPECT_EQ(wrong.error, "byte 0xFF is not ASCII text");
  EXPECT_NE(DecodeText("x", "NO-SUCH-CODE").error.find("cannot read the encoding"),
            std::string::npos);
  const DecodedText odd = DecodeText(std::string("\xFF\xFEO\0\n\0\0\xDC", 8));
  EXPECT_EQ(odd.errorLine, 2);
  EXPECT_EQ(odd.error, "a lone surrogate 0xDC00 is not UTF-16LE text");
  // A high surrogate without its low one, either end first: the code unit as one number.
  EXPECT_EQ(DecodeText(std::string("\xFF\xFEO\0\0\xD8O\0", 8)).error,
            "a lone surrogate 0xD800 is not UTF-16LE text");
  EXPECT_EQ(DecodeText(std::string("\xFE\xFF\0O\xD8\x01", 6)).error,
            "a lone surrogate 0xD801 is not UTF-16BE text");
}

}  // namespace
}  // namespace songbin::companion
