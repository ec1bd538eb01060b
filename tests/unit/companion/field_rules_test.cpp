// Money amounts, dates and artist names as exports write them, in the form the program reads.
#include "companion/field_rules.h"

#include <gtest/gtest.h>

#include "datafile/data_file.h"

namespace songbin::companion {
namespace {

constexpr std::optional<std::string> kNotMoney = std::nullopt;

// Each result is what RecordValue reads in full; the plain numbers stay as written.
TEST(FieldRules, MoneyAmountsBecomePlainNumbersTheProgramTotals) {
  const struct {
    std::string in;
    bool decimalComma;
    std::optional<std::string> out;
  } cases[] = {
      {"12.50", false, "12.50"},
      {"   7.5   ", false, "   7.5   "},
      {"", false, ""},
      {"1 000", false, "1 000"},
      {"$24.99", false, "24.99"},
      {"\u00a39.50", false, "9.50"},
      {"9,50 \u20ac", true, "9.50"},
      {"\u00a51200", false, "1200"},
      {"USD 15", false, "15"},
      {"15.00 EUR", false, "15.00"},
      {"$1,299.00", false, "1299.00"},
      {"1.299,00 \u20ac", true, "1299.00"},
      {"1,299", false, "1299"},
      {"1,299", true, "1.299"},
      {"12,50", false, "12.50"},
      {"12,50", true, "12.50"},
      {"-$5", false, "-5"},
      {"$-5", false, "-5"},
      {"1'299.50", false, "1299.50"},
      {"1\u00a0299,50", true, "1299.50"},
      {"n/a", false, kNotMoney},
      {"about 10", false, kNotMoney},
      {"$", false, kNotMoney},
      {"1,2,3", false, kNotMoney},
      {"12.5.0", false, kNotMoney},
      {"1,29.00", false, kNotMoney},
  };
  for (const auto& c : cases) {
    const auto got = MoneyAsNumber(c.in, c.decimalComma);
    EXPECT_EQ(got, c.out) << c.in;
    if (got) {
      EXPECT_TRUE(IsPlainNumber(*got)) << c.in;
    }
  }
  EXPECT_DOUBLE_EQ(RecordValue(*MoneyAsNumber("$1,299.00", false)), 1299.0);
}

TEST(FieldRules, ADateGivesItsYearAndADateOfNoYearABlank) {
  const struct {
    std::string in;
    std::optional<std::string> out;
  } cases[] = {
      {"1977-10-28", "1977"},
      {"1977-10", "1977"},
      {"1977-00-00", "1977"},
      {"10/28/1977", "1977"},
      {"28.10.1977", "1977"},
      {"Oct 1977", "1977"},
      {"October 28, 1977", "1977"},
      {"28th Oct 1977", "1977"},
      {"2001-08-27T00:00:00Z", "2001"},
      {"19771028", "1977"},
      {"1977", "1977"},
      {"0", ""},
      {"0000", ""},
      {"Unknown", ""},
      {"0000-00-00", ""},
      {" 1977-10-28 ", "1977"},
      {"c. 1960", std::nullopt},
      {"1977-13-01", std::nullopt},
      {"97-05-21", std::nullopt},
      {"1997-", std::nullopt},
      {"Live 1977", std::nullopt},
      {"12345678", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(YearOfDate(c.in), c.out) << c.in;
}

TEST(FieldRules, AnArtistsDisambiguationNumberIsDropped) {
  const struct {
    std::string in;
    std::optional<std::string> out;
  } cases[] = {
      {"Nirvana (2)", "Nirvana"},    {"Yes (12) ", "Yes"},           {"Nirvana", std::nullopt},
      {"(2)", std::nullopt},         {"Live (Remix)", std::nullopt}, {"10cc", std::nullopt},
      {"Boney M.(2)", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(WithoutArtistNumber(c.in), c.out) << c.in;
}

}  // namespace
}  // namespace songbin::companion
