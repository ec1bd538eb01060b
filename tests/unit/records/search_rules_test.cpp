// The search's matching rule and the browser's running totals.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "records/record_browser.h"
#include "records/records_state.h"
#include "records/search_match.h"
#include "text/numbers.h"

namespace songbin {
namespace {

TEST(FieldMatches, UpperCasesBothSidesAndTestsForARunOfCharacters) {
  const std::string rockField = "Rock" + std::string(56, ' ');  // as taken from a record
  const struct {
    std::string field, pattern;
    bool matches;
  } cases[] = {
      {"ROCK", "rock", true},
      {"Rock", "rock", true},
      {"Hard Rock Live", "rock", true},
      {"Hard Rock Live", "k l", true},
      {"Rock", "Rocks", false},    // longer than the field
      {rockField, "rock ", true},  // the trailing fill takes part
      {"Rock", "rock ", false},
      {"Rock", " rock", false},  // leading blanks of the search text take part
      {"", "", false},           // an empty field never matches
      {"", "x", false},
      {"x", "", true},  // an empty search text matches any field that is not empty
      {" ", "", true},
      {"\x84t\x82", "\x8ET\x90", true},  // code page 850 capitals: äté and ÄTÉ
      {"\x8ET\x90", "\x84t\x82", true},
      {"\x81"
       "ber",
       "UBER", false},  // ü is not U
      {"abc", "ABD", false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(FieldMatches(c.field, c.pattern), c.matches)
        << '"' << c.field << "\" / \"" << c.pattern << '"';
}

class Totals : public ::testing::Test {
 protected:
  void SetUp() override { ResetRecordsState(); }
};

TEST_F(Totals, MoneyIsExactToTenThousandthsAndTheWholeSumRoundsHalfToEvenEachTime) {
  const struct {
    std::vector<std::string> values;
    std::int64_t money;
    std::int32_t whole;
    const char* shown;
  } cases[] = {
      {{"12.50"}, 125000, 12, "            $12.50"},
      {{"1,200"}, 10000, 1, "             $1.00"},  // a comma ends the number
      {{"$5"}, 0, 0, "             $0.00"},         // so does a dollar sign
      {{"10.50"}, 105000, 10, "            $10.50"},
      {{"10.50", "3.50"}, 140000, 14, "            $14.00"},
      {{"0.5", "0.5", "0.5"}, 15000, 0, "             $1.50"},  // 0.5 → 0, each time
      {{"1.5", "1"}, 25000, 3, "             $2.50"},           // 1.5 → 2, then 3
      {{"0.005"}, 50, 0, "             $0.01"},
      {{"1234.5"}, 12345000, 1234, "         $1,234.50"},
      {{"-2.25", "1"}, -12500, -1, "            -$1.25"},
      {{"9999999", "9999999"}, 199999980000, 19999998, "    $19,999,998.00"},
  };
  for (const auto& c : cases) {
    MoneyTotal = 0;
    WholeTotal = 0;
    for (const std::string& v : c.values) AddToTotals(v);
    EXPECT_EQ(MoneyTotal, c.money) << c.values.back();
    EXPECT_EQ(WholeTotal, c.whole) << c.values.back();
    EXPECT_EQ(MoneyTotalText(), c.shown) << c.values.back();
  }
}

TEST_F(Totals, ValuesBeyondWhatTheTotalsHoldStayAtTheirLimits) {
  AddToTotals(std::string(39, '9'));
  EXPECT_EQ(MoneyTotal, std::numeric_limits<std::int64_t>::max());
  EXPECT_EQ(WholeTotal, std::numeric_limits<std::int32_t>::max());
  AddToTotals(std::string(400, '9'));  // reads as infinite
  EXPECT_EQ(MoneyTotal, std::numeric_limits<std::int64_t>::max());
  EXPECT_EQ(MoneyTotalText(), "%$922,337,203,685,477.58");
  AddToTotals("-" + std::string(400, '9'));
  AddToTotals("-" + std::string(400, '9'));
  EXPECT_EQ(MoneyTotal, std::numeric_limits<std::int64_t>::min());
  EXPECT_EQ(WholeTotal, std::numeric_limits<std::int32_t>::min());
  EXPECT_EQ(MoneyTotalText(), "%-$922,337,203,685,477.58");
}

TEST(MoneyTextOfUnits, RoundsCentsHalfAwayFromZeroLikeTheFloatingPicture) {
  const struct {
    std::int64_t units;
    const char* text;
  } cases[] = {
      {0, "             $0.00"},          {49, "             $0.00"},  {50, "             $0.01"},
      {-50, "            -$0.01"},        {-49, "             $0.00"},  // no minus before a zero
      {9999999950, "     $1,000,000.00"},
  };
  for (const auto& c : cases) EXPECT_EQ(MoneyTextOfUnits(c.units), c.text) << c.units;
}

}  // namespace
}  // namespace songbin
