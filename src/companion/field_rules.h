#pragma once
// What catalogue exports and spreadsheets hold, put in the form the program reads: money amounts
// as plain numbers, dates as their year, an artist's disambiguation number dropped. Each works on
// the UTF-8 text of one field, before it is turned into code page 437.
#include <optional>
#include <string>
#include <string_view>

namespace songbin::companion {

// True when the program reads all of `text` as its number (RecordValue): blanks anywhere, then
// an optional sign and digits with at most one decimal point; or text that is all blanks.
bool IsPlainNumber(std::string_view text);

// A money amount as a plain number, and its currency.
struct Money {
  std::string number;
  // The currency as the summary names it ("$" for $, US$ and USD; "A$" for A$, AU$ and AUD),
  // empty when the amount names none.
  std::string currency;
};

// A money amount as a plain number: currency signs and codes before or after ($ £ € ¥ ₹ zł, US$,
// AU$, R$, USD, EUR, CHF, ...) dropped, thousands separators (",", ".", blanks, "'") dropped, and
// a decimal comma made a point. `decimalComma` says the file writes its decimals with one (a ";"
// file): there "1,299" is 1.299 and a dot between groups of three digits is a thousands
// separator ("2.500" is 2500); elsewhere "1,299" is 1299. A plain number is returned as it is
// (but for such a dot); text that is not a money amount gives nothing.
std::optional<Money> ReadMoney(std::string_view text, bool decimalComma);

// The words and marks people put in a Value for none: "-", "–", "—", "?", "n/a", "none".
bool IsNoValue(std::string_view text);

// The year of a date in any of the usual forms: 1977-10-28, 1977-10, 1977-00-00, 10/28/1977,
// 28.10.1977, 10/1977, Oct 1977, 28 October 1977, 2001-08-27T00:00:00Z, 19771028. A date that
// names no year (0, 0000, Unknown) gives "". Text that is not a date gives nothing.
std::optional<std::string> YearOfDate(std::string_view text);

// The year of a date collectors mark as uncertain: "1969?", "c. 1969", "ca. 1969", "circa 1969",
// "~1969", "[1969]", "(1969)". Nothing for any other text.
std::optional<std::string> YearOfUncertainDate(std::string_view text);

// "Nirvana (2)" as "Nirvana": a number in parentheses at the end, after a blank, dropped.
// Nothing when there is none.
std::optional<std::string> WithoutArtistNumber(std::string_view text);

}  // namespace songbin::companion
