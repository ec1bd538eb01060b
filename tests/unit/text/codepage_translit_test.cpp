// Text to code page 437: what code page 437 holds stays exact, the rest is transliterated and each
// change is told; a typed character takes the same stand-in, or none.
#include "text/codepage_translit.h"

#include <gtest/gtest.h>

#include "text/codepage.h"

namespace songbin {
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
      {"e\u0302\u0323", "e", {{"\u1ec7", "e"}}},  // the same marks in the other order
      {"\u212b", "\x8F", {}},                     // the Angstrom sign is Å
      // Every script in Latin letters, a word at a time.
      {"\u041a\u0438\u043d\u043e", "Kino", {{"\u041a\u0438\u043d\u043e", "Kino"}}},
      {"\u0413\u0440\u0443\u043f\u043f\u0430 \u043a\u0440\u043e\u0432\u0438",
       "Gruppa krovi",
       {{"\u0413\u0440\u0443\u043f\u043f\u0430", "Gruppa"},
        {"\u043a\u0440\u043e\u0432\u0438", "krovi"}}},
      {"\u0426\u043e\u0439", "Tsoy", {{"\u0426\u043e\u0439", "Tsoy"}}},
      {"\u041c\u0443\u043c\u0438\u0439 \u0422\u0440\u043e\u043b\u043b\u044c",
       "Mumiy Troll",
       {{"\u041c\u0443\u043c\u0438\u0439", "Mumiy"},
        {"\u0422\u0440\u043e\u043b\u043b\u044c", "Troll"}}},
      // A Greek word is romanised whole, its letters that code page 437 holds as symbols too.
      {"\u03a3\u03c9\u03ba\u03c1\u03ac\u03c4\u03b7\u03c2",
       "Sokratis",
       {{"\u03a3\u03c9\u03ba\u03c1\u03ac\u03c4\u03b7\u03c2", "Sokratis"}}},
      {"\u03c0 r\u00b2", "\xE3 r\xFD", {}},  // π alone is the symbol
      {"\u65e5\u672c", "ri ben", {{"\u65e5\u672c", "ri ben"}}},
      {"\u05e2\u05d1\u05e8\u05d9\u05ea", "bryt", {{"\u05e2\u05d1\u05e8\u05d9\u05ea", "bryt"}}},
      {"\U0001F600", "?", {{"\U0001F600", "?"}}},
      {"\u20ac 5", "EUR 5", {{"\u20ac", "EUR"}}},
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

// Normalising and romanising never take a character that code page 437 holds.
TEST(ToCp437, EveryCharacterOfCodePage437StaysItsByte) {
  ToCp437 convert;
  for (int byte = 1; byte < 256; ++byte) {
    std::string one;
    AppendUtf8(one, Cp437ToUnicode(static_cast<std::uint8_t>(byte)));
    const Converted got = convert("a" + one + "a");
    EXPECT_EQ(got.bytes, "a" + std::string(1, static_cast<char>(byte)) + "a") << byte;
  }
}

TEST(ToCp437, TellsTextThatIsNotUtf8) {
  ToCp437 convert;
  for (const std::string bad : {"caf\xE9", "\xC0\x80", "\xED\xA0\x80", "ab\xE2\x82"})
    EXPECT_FALSE(convert(bad).validUtf8) << bad;
  // Each byte that is not part of a sequence is one "?", and the characters after it are kept.
  EXPECT_EQ(convert("latin\xE9.dat").bytes, "latin?.dat");
  EXPECT_EQ(convert("ab\xE2\x82"
                    "c")
                .bytes,
            "ab??c");
}

TEST(TypedStandIn, IsTheImportsTransliterationAndNothingWithoutALikeness) {
  const struct {
    std::u32string_view in;
    std::optional<std::string> out;
  } cases[] = {
      {U"a", "a"},         {U"\u00e9", "\x82"},  // é is in code page 437
      {U"\u25A0", "\xFE"},                       // so is the mark of a removed record
      {U"\u00c1", "A"},                          // Á is not: its nearest letter
      {U"\u0151", "o"},                          // ő
      {U"\u20ac", "EUR"},                        // €: several keys
      {U"\u2014", "-"},                          // the long dash
      {U"\u0436", "zh"},                         // ж: two keys
      {U"\u65e5", "ri"},                         // 日
      {U"\U0001F600", {}},                       // no likeness at all
      {U"\u2713", {}},     {U"\u0301", {}},      // a combining accent alone stands for nothing
      {U"\t", {}},                               // control characters are keys, never text
  };
  for (const auto& c : cases)
    EXPECT_EQ(TypedStandIn(c.in[0]), c.out) << static_cast<std::uint32_t>(c.in[0]);
}

}  // namespace
}  // namespace songbin
