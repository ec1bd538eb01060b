// Money amounts, dates and artist names as exports write them, in the form the program reads.
#include "companion/field_rules.h"

#include <gtest/gtest.h>

#include "datafile/data_file.h"

namespace songbin::companion {
namespace {

// The refusal result, which is not the same as "": a blank amount is accepted and stays blank,
// while "n/a" or "$" gives no amount at all.
constexpr std::optional<std::string> kNotMoney = std::nullopt;

// Each result is what RecordValue reads in full; the plain numbers stay as written.
TEST(FieldRules, MoneyAmountsBecomePlainNumbersTheProgramTotals) {
  const struct {
    std::string in;
    // Settles only what the text leaves open: "1,299" is 1299 without it and 1.299 with it, and
    // "1.234" is 1.234 or 1234. "12,50" gives 12.50 either way, since two digits cannot be a
    // thousands group.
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
      // Where the decimals are written with a comma, a dot between groups of three digits is a
      // thousands separator, as a comma is elsewhere.
      {"\u20ac 2.500", true, "2500"},
      {"1.234", true, "1234"},
      {"1.234.567,89", true, "1234567.89"},
      {"12.50", true, "12.50"},
      {"1.234", false, "1.234"},
      // Currencies of every kind, before or after.
      {"AU$19.95", false, "19.95"},
      {"19.95 AU$", false, "19.95"},
      {"R$ 45,00", true, "45.00"},
      {"z\u0142 40", false, "40"},
      {"\u20b9500", false, "500"},
      {"C$12", false, "12"},
      {"CHF 25.00", false, "25.00"},
      {"(12.50)", false, kNotMoney},
  };
  for (const auto& c : cases) {
    const auto got = ReadMoney(c.in, c.decimalComma);
    // The conditional needs the explicit optional because a string and nullopt share no common
    // type. Comparing optionals also keeps a refusal apart from an empty number.
    EXPECT_EQ(got ? std::optional<std::string>(got->number) : std::nullopt, c.out) << c.in;
    // A failed EXPECT does not end the loop, so a refused amount must not be dereferenced here.
    // The blank row passes through too, so "" has to count as a plain number.
    if (got) {
      EXPECT_TRUE(IsPlainNumber(got->number)) << c.in;
    }
  }
  EXPECT_DOUBLE_EQ(RecordValue(ReadMoney("$1,299.00", false)->number), 1299.0);
}

// A currency's signs and codes are one currency, so that a file of "$" and "USD" mixes none.
TEST(FieldRules, AMoneyAmountNamesItsCurrencyOnce) {
  const struct {
    std::string in;
    // One spelling stands for each currency: "US$" and "USD" both give "$", "AU$" and "AUD" both
    // give "A$". It is empty when the amount names none.
    std::string currency;
  } cases[] = {
      {"$5", "$"},
      {"US$5", "$"},
      {"USD 5", "$"},
      {"5 USD", "$"},
      {"AU$19.95", "A$"},
      {"AUD 3", "A$"},
      {"\u20ac 2.500", "\u20ac"},
      {"12 EUR", "\u20ac"},
      {"\u00a59", "\u00a5"},
      {"HK$8", "HK$"},
      {"12.50", ""},
      {"", ""},
  };
  // The result is dereferenced unchecked, so a row added here must be an amount that ReadMoney
  // accepts with a decimal comma.
  for (const auto& c : cases) EXPECT_EQ(ReadMoney(c.in, true)->currency, c.currency) << c.in;
}

TEST(FieldRules, TheMarksForNoValueAreKnown) {
  // Letter case and surrounding blanks do not matter, as "N/A" and " None " show.
  for (const std::string none : {"-", "n/a", "N/A", "\u2014", "\u2013", "?", "none", " None "})
    EXPECT_TRUE(IsNoValue(none)) << none;
  for (const std::string some : {"", "0", "-5", "nothing", "n/a 5", "??"})
    EXPECT_FALSE(IsNoValue(some)) << some;
}

TEST(FieldRules, ADateGivesItsYearAndADateOfNoYearABlank) {
  const struct {
    std::string in;
    // Three outcomes: a year, "" for a date known to hold none, and nullopt for text not taken as
    // a date. Eight digits split as year, month and day, so "19771028" gives 1977 but "12345678"
    // is refused for its month 56. Zero months and days pass, as in "1977-00-00".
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
      {"09/1969", "1969"},
      {"7/1969", "1969"},
      {"07.1969", "1969"},
      {"13/1969", std::nullopt},
      {"1960s", std::nullopt},
      {"2001-2003", std::nullopt},
      {"'69", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(YearOfDate(c.in), c.out) << c.in;
}

TEST(FieldRules, AnUncertainDateGivesItsYear) {
  const struct {
    std::string in;
    // Only a date marked as uncertain gets an answer, so plain "1969" gives nullopt, as does
    // "1960s?", which is not one year. Marks may be nested: "[c. 1969]" loses both its brackets
    // and its prefix.
    std::optional<std::string> out;
  } cases[] = {
      {"1969?", "1969"},        {"c. 1969", "1969"},        {"ca. 1969", "1969"},
      {"ca 1969", "1969"},      {"c1969", "1969"},          {"circa 1969", "1969"},
      {"~1969", "1969"},        {"[1969]", "1969"},         {"(1969)", "1969"},
      {"[c. 1969]", "1969"},    {"09/1969?", "1969"},       {"1969", std::nullopt},
      {"1960s?", std::nullopt}, {"cat 1969", std::nullopt}, {"[Unknown]", std::nullopt},
      {"?", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(YearOfUncertainDate(c.in), c.out) << c.in;
}

TEST(FieldRules, AnArtistsDisambiguationNumberIsDropped) {
  const struct {
    std::string in;
    // nullopt means there is nothing to drop. The number must be digits in brackets after a blank
    // and a name, so "Live (Remix)", "Boney M.(2)" and a bare "(2)" do not qualify.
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
