// Number texts, half-to-even rounding and centring, and code page 850 upper-casing.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "text/codepage.h"
#include "text/numbers.h"

namespace songbin {
namespace {

TEST(NumbersTest, RoundingTakesTheEvenNeighbourOfAHalf) {
  const std::pair<double, std::int64_t> cases[] = {{0.5, 0},  {1.5, 2},   {2.5, 2},    {3.5, 4},
                                                   {-0.5, 0}, {-1.5, -2}, {2.4999, 2}, {2.5001, 3}};
  for (const auto& [value, expected] : cases) EXPECT_EQ(RoundHalfEven(value), expected) << value;
}

TEST(NumbersTest, CentredColumns) {
  // (80 - n) / 2, a half to even: "Quit?" 38, "Main Menu" 36, "Search Menu" 34.
  const std::pair<int, int> cases[] = {{5, 38},  {9, 36}, {11, 34}, {10, 35}, {7, 36},
                                       {13, 34}, {0, 40}, {80, 0},  {32, 24}};
  for (const auto& [length, column] : cases) EXPECT_EQ(CentredColumn(length), column) << length;
}

TEST(NumbersTest, PlainNumberTexts) {
  EXPECT_EQ(NumberText(std::int64_t{5}), " 5 ");
  EXPECT_EQ(NumberText(std::int64_t{-37}), "-37 ");
  EXPECT_EQ(NumberText(std::int64_t{0}), " 0 ");
  EXPECT_EQ(NumberText(0.5f), " .5 ");
  EXPECT_EQ(NumberText(-2.25f), "-2.25 ");
  EXPECT_EQ(NumberText(1234567.8f), " 1234568 ");
  EXPECT_EQ(NumberText(12345678.0f), " 1.234568E+07 ");
  EXPECT_EQ(NumberText(0.1), " .1 ");
}

// A sum past the single-precision range is infinite; the sum of both infinities is not a number.
// Both have the PC runtime's texts, and overflow a money picture.
TEST(NumbersTest, ValuesThatAreNotFiniteHaveTheirOwnTexts) {
  const float inf = std::numeric_limits<float>::infinity();
  EXPECT_EQ(NumberText(ToSingle(1e39)), " 1.#INF ");
  EXPECT_EQ(NumberText(-inf), "-1.#INF ");
  EXPECT_EQ(NumberText(inf + -inf), " 1.#QNAN ");
  EXPECT_EQ(NumberText(static_cast<double>(inf)), " 1.#INF ");
  EXPECT_EQ(MoneyText(inf), std::string(11, ' ') + "%1.#INF");
  EXPECT_EQ(MoneyText(-static_cast<double>(inf)), std::string(10, ' ') + "%-1.#INF");
  EXPECT_EQ(MoneyText(std::nan("")), std::string(10, ' ') + "%1.#QNAN");
}

TEST(NumbersTest, MoneyPicturesGroupRoundAndOverflow) {
  const std::pair<double, std::string> cases[] = {
      {1234.5, "         $1,234.50"},
      {0.125, "             $0.13"},  // half a cent goes up, as the picture rounds
      {-7, "            -$7.00"},
      {0, "             $0.00"},
      {999999999999.99, "%$999,999,999,999.99"},
      // Past what a 64-bit count of cents holds: still the amount's own digits.
      {1e20, "%$100,000,000,000,000,000,000.00"},
  };
  for (const auto& [value, text] : cases) EXPECT_EQ(MoneyText(value), text) << value;
}

TEST(CodePageTest, UpperCasingCoversCodePage850Accents) {
  const std::pair<std::uint8_t, std::uint8_t> cases[] = {
      {'a', 'A'},   {'z', 'Z'},   {'A', 'A'},   {'1', '1'},   {' ', ' '},   {0x81, 0x9A},
      {0x82, 0x90}, {0x84, 0x8E}, {0x85, 0xB7}, {0x87, 0x80}, {0x94, 0x99}, {0xA4, 0xA5},
      {0xA0, 0xB5}, {0xEC, 0xED}, {0xE1, 0xE1}, {0x98, 0x98}, {0x9A, 0x9A}, {0xDB, 0xDB}};
  for (const auto& [lower, upper] : cases)
    EXPECT_EQ(UpperCase(lower), upper) << "byte " << static_cast<int>(lower);
  EXPECT_EQ(UpperCase(std::string_view("y\x84n")), "Y\x8EN");
}

TEST(CodePageTest, BoxCharactersShowAsTheirGlyphs) {
  EXPECT_EQ(Cp437ToUtf8("\xC9\xCD\xBB\xBA\xC8\xBC"), "╔═╗║╚╝");
  EXPECT_EQ(Cp437ToUtf8("\xD6\xC4\xB7\xC7\xB6\xD3\xBD"), "╓─╖╟╢╙╜");
  EXPECT_EQ(Cp437ToUtf8("\x10\x11\x18\x19\xDB\xDC\xDF"), "►◄↑↓█▄▀");
}

// A name that is not UTF-8 (a file name from elsewhere) loses nothing but its broken bytes: each
// becomes one "?".
TEST(CodePageTest, EachByteThatIsNotUtf8BecomesOneQuestionMark) {
  const struct {
    std::string in, out;
  } cases[] = {
      {"latin\xE9.dat", "latin?.dat"},  // a lead byte without its continuation
      {"\xE9\x80z", "??z"},             // the continuation it did get is stray
      {"a\x80\xBF"
       "b",
       "a??b"},                                      // stray continuation bytes
      {"\xC0\xAF\xED\xA0\x80", "?????"},             // overlong and surrogate forms
      {"\xF5\xFF", "??"},                            // bytes that never begin a character
      {"caf\xC3\xA9 \xE2\x96\xA0", "caf\x82 \xFE"},  // whole sequences are characters
      {"\xE6\x97\xA5", "?"},                         // one whole character code page 437 lacks
  };
  for (const auto& c : cases) EXPECT_EQ(Utf8ToCp437(c.in), c.out) << c.in;
}

}  // namespace
}  // namespace songbin
