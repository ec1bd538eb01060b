// Money, dates and artist names as catalogue exports write them.
#include "companion/field_rules.h"

#include <array>
#include <vector>

namespace songbin::companion {

namespace {

bool IsDigit(char ch) {
  return ch >= '0' && ch <= '9';
}

bool AllDigits(std::string_view text) {
  // An empty text is not a number: callers rely on this to refuse a missing part, such as the "()"
  // in an artist's name.
  if (text.empty()) return false;
  for (char ch : text)
    if (!IsDigit(ch)) return false;
  return true;
}

// The result is a view into the same characters, so it lives no longer than they do. The test for
// npos handles a text of blanks only, which becomes empty.
std::string_view Trimmed(std::string_view text) {
  const std::size_t start = text.find_first_not_of(" \t");
  if (start == std::string_view::npos) return {};
  return text.substr(start, text.find_last_not_of(" \t") - start + 1);
}

std::string Lower(std::string_view text) {
  // Only ASCII letters change. The bytes of other UTF-8 characters stay, and so does the length,
  // which lets callers cut a text by the length of an unfolded sign.
  std::string out(text);
  for (char& ch : out)
    if (ch >= 'A' && ch <= 'Z') ch = static_cast<char>(ch - 'A' + 'a');
  return out;
}

struct Currency {
  std::string_view sign;  // as written, before or after the amount
  std::string_view name;  // as the summary names it
};

// Currency signs and codes; where one ends another ("S$" and "US$", "$" and all), the longer
// first.
constexpr Currency kCurrencies[] = {{"US$", "$"},
                                    {"AU$", "A$"},
                                    {"NZ$", "NZ$"},
                                    {"HK$", "HK$"},
                                    {"MX$", "MX$"},
                                    {"C$", "C$"},
                                    {"A$", "A$"},
                                    {"R$", "R$"},
                                    {"S$", "S$"},
                                    {"$", "$"},
                                    {"\u00a3", "\u00a3"},
                                    {"\u20ac", "\u20ac"},
                                    {"\u00a5", "\u00a5"},
                                    {"\u20b9", "\u20b9"},
                                    {"\u20bd", "\u20bd"},
                                    {"\u20a9", "\u20a9"},
                                    {"\u20ba", "\u20ba"},
                                    {"\u20aa", "\u20aa"},
                                    {"z\u0142", "z\u0142"},
                                    {"K\u010d", "K\u010d"},
                                    {"USD", "$"},
                                    {"EUR", "\u20ac"},
                                    {"GBP", "\u00a3"},
                                    {"JPY", "\u00a5"},
                                    {"CAD", "C$"},
                                    {"AUD", "A$"},
                                    {"NZD", "NZ$"},
                                    {"HKD", "HK$"},
                                    {"MXN", "MX$"},
                                    {"SGD", "S$"},
                                    {"BRL", "R$"},
                                    {"INR", "\u20b9"},
                                    {"RUB", "\u20bd"},
                                    {"KRW", "\u20a9"},
                                    {"TRY", "\u20ba"},
                                    {"ILS", "\u20aa"},
                                    {"PLN", "z\u0142"},
                                    {"CZK", "K\u010d"},
                                    {"CHF", "CHF"},
                                    {"Fr.", "CHF"},
                                    {"CNY", "CNY"},
                                    {"ZAR", "ZAR"},
                                    {"HUF", "Ft"},
                                    {"Ft", "Ft"},
                                    {"SEK", "SEK"},
                                    {"NOK", "NOK"},
                                    {"DKK", "DKK"},
                                    {"kr.", "kr"},
                                    {"kr", "kr"},
                                    {"Rs.", "Rs"},
                                    {"Rs", "Rs"}};

bool StartsWithFolded(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() && Lower(text.substr(0, prefix.size())) == Lower(prefix);
}

// The currency `text` begins or ends with, dropped from it; nothing when there is none.
std::optional<std::string_view> DropCurrency(std::string_view& text) {
  // The first match in table order wins, at the start or at the end. The order matters for
  // abbreviations as well: with "kr" tried before "kr.", "kr. 50" would leave ". 50", which Amount
  // would read as 0.50.
  for (const Currency& currency : kCurrencies) {
    const std::string_view sign = currency.sign;
    if (StartsWithFolded(text, sign)) {
      text = Trimmed(text.substr(sign.size()));
      return currency.name;
    }
    if (text.size() >= sign.size() &&
        Lower(text.substr(text.size() - sign.size())) == Lower(sign)) {
      text = Trimmed(text.substr(0, text.size() - sign.size()));
      return currency.name;
    }
  }
  return std::nullopt;
}

// Takes one leading sign off `text`. A minus is recorded in `sign`; a plus is dropped and leaves
// `sign` as it was.
bool DropSign(std::string_view& text, std::string& sign) {
  if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
    if (text.front() == '-') sign = "-";
    text = Trimmed(text.substr(1));
    return true;
  }
  return false;
}

// Digits in groups of three after the first group of one to three.
bool GroupsOfThree(const std::vector<std::string>& groups) {
  // The sizes alone are tested here. "1,234,567" passes as 1, 3 and 3 digits, while "1234,567"
  // fails on its first group and "12,50" on its second.
  if (groups.empty() || groups[0].empty() || groups[0].size() > 3) return false;
  for (std::size_t i = 1; i < groups.size(); ++i)
    if (groups[i].size() != 3) return false;
  return true;
}

std::vector<std::string> Split(std::string_view text, char by) {
  // There is at least one part, and marks side by side give empty ones: ",5" splits into "" and
  // "5".
  std::vector<std::string> parts(1);
  for (char ch : text) {
    if (ch == by)
      parts.emplace_back();
    else
      parts.back() += ch;
  }
  return parts;
}

std::string Joined(const std::vector<std::string>& parts) {
  std::string out;
  for (const std::string& part : parts) out += part;
  return out;
}

// Digits with "," and "." as thousands separators or decimal mark: the plain number, or nothing.
std::optional<std::string> Amount(std::string_view digits, bool decimalComma) {
  for (char ch : digits)
    if (!IsDigit(ch) && ch != ',' && ch != '.') return std::nullopt;
  const std::size_t lastComma = digits.rfind(',');
  const std::size_t lastPoint = digits.rfind('.');
  std::string whole;
  std::string fraction;
  bool hasFraction = false;
  char thousands = 0;
  // With both marks present the last one is the decimal mark, whatever `decimalComma` says:
  // "1.234,56" and "1,234.56" both give 1234.56. The other mark is checked as a thousands
  // separator further down.
  if (lastComma != std::string_view::npos && lastPoint != std::string_view::npos) {
    const bool commaLast = lastComma > lastPoint;
    const std::size_t mark = commaLast ? lastComma : lastPoint;
    thousands = commaLast ? '.' : ',';
    whole = std::string(digits.substr(0, mark));
    fraction = std::string(digits.substr(mark + 1));
    hasFraction = true;
  } else if (lastComma != std::string_view::npos || lastPoint != std::string_view::npos) {
    const char mark = lastComma != std::string_view::npos ? ',' : '.';
    const std::vector<std::string> groups = Split(digits, mark);
    // A mark between groups of three is the one the file does not write its decimals with.
    const bool asThousands =
        GroupsOfThree(groups) && (groups.size() > 2 || (mark == ',') != decimalComma);
    if (asThousands) {
      whole = Joined(groups);
    } else if (groups.size() == 2) {
      whole = groups[0];
      fraction = groups[1];
      hasFraction = true;
    } else {
      // Several marks of one kind that do not part groups of three, as in "1,23,4", have no single
      // reading.
      return std::nullopt;
    }
  } else {
    whole = std::string(digits);
  }
  if (thousands != 0) {
    const std::vector<std::string> groups = Split(whole, thousands);
    if (!GroupsOfThree(groups)) return std::nullopt;
    whole = Joined(groups);
  }
  // A decimal mark may still hide in the whole part: "1,2.345,6" passes the group test as "1,2"
  // and "345" and is refused here.
  if (!whole.empty() && !AllDigits(whole)) return std::nullopt;
  if (hasFraction && !fraction.empty() && !AllDigits(fraction)) return std::nullopt;
  if (whole.empty() && fraction.empty()) return std::nullopt;
  // A bare mark on either side is completed or dropped: ".5" becomes "0.5" and "5." becomes "5".
  return (whole.empty() ? "0" : whole) + (hasFraction && !fraction.empty() ? "." + fraction : "");
}

// Blanks of any width and "'" between digits, as thousands separators.
std::string WithoutGroupBlanks(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == ' ' || text[i] == '\'') continue;
    // The no-break space is two bytes in UTF-8, the narrow no-break and thin spaces below are
    // three. The index skips the extra bytes here and the loop's own step takes the last, so that
    // no part of a character stays behind.
    if (text.substr(i, 2) == "\u00a0") {
      ++i;
      continue;
    }
    if (text.substr(i, 3) == "\u202f" || text.substr(i, 3) == "\u2009") {
      i += 2;
      continue;
    }
    out += text[i];
  }
  return out;
}

constexpr std::array<std::string_view, 12> kMonths = {
    "january", "february", "march",     "april",   "may",      "june",
    "july",    "august",   "september", "october", "november", "december"};

bool IsMonthName(std::string_view word) {
  const std::string lower = Lower(word);
  // Any beginning of a month's name counts from three letters on, as with "oct" or "octo". Two
  // would be too few: "ma" begins both March and May.
  if (lower.size() < 3) return false;
  for (std::string_view month : kMonths)
    if (month.substr(0, lower.size()) == lower || (lower == "sept")) return true;
  return false;
}

bool IsMonthOrDay(std::string_view text, int most) {
  // The limit of two digits comes before stoi, which therefore cannot throw. Zero passes, so
  // "1977-00-00", with month and day left open, still gives its year.
  if (text.empty() || text.size() > 2 || !AllDigits(text)) return false;
  const int n = std::stoi(std::string(text));
  return n <= most;
}

// "T" or a blank, then a time of day (and a zone): what follows the date of a timestamp.
bool IsTimeOfDay(std::string_view text) {
  // The second character must be a digit, so a "T" or a blank followed by other words is not taken
  // for a time.
  if (text.size() < 2 || (text[0] != 'T' && text[0] != ' ')) return false;
  for (char ch : text.substr(1))
    if (!IsDigit(ch) && ch != ':' && ch != '.' && ch != 'Z' && ch != '+' && ch != '-' && ch != ' ')
      return false;
  return IsDigit(text[1]);
}

// 1977-10-28, 1977-10, 1977/10/28, 1977.10.28, with a time after it or not.
bool IsYearFirstDate(std::string_view text) {
  // Six characters is the shortest form, "1977-1".
  if (text.size() < 6 || !AllDigits(text.substr(0, 4))) return false;
  const char mark = text[4];
  if (mark != '-' && mark != '/' && mark != '.') return false;
  std::size_t at = 5;
  for (int part = 0; part < 2; ++part) {
    // The first round reads the month, the second the day. The text may end after either, and the
    // day must follow the same mark that followed the year. Anything else after a part has to be a
    // time of day.
    std::size_t n = 0;
    while (at + n < text.size() && IsDigit(text[at + n])) ++n;
    if (!IsMonthOrDay(text.substr(at, n), part == 0 ? 12 : 31)) return false;
    at += n;
    if (at == text.size()) return true;
    if (part == 0 && text[at] == mark) {
      ++at;
      continue;
    }
    return IsTimeOfDay(text.substr(at));
  }
  return IsTimeOfDay(text.substr(at));
}

// 10/28/1977, 28.10.1977, 28-10-1977: the year last.
bool IsYearLastDate(std::string_view text) {
  // Eight characters is the shortest form, "1/2/1977". The year and its mark are cut off first,
  // and the rest must split at the same mark into exactly two parts.
  if (text.size() < 8) return false;
  const std::string_view year = text.substr(text.size() - 4);
  if (!AllDigits(year)) return false;
  const char mark = text[text.size() - 5];
  if (mark != '/' && mark != '.' && mark != '-') return false;
  const std::vector<std::string> parts = Split(text.substr(0, text.size() - 5), mark);
  // Both parts may go up to 31, since either may be the day: 10/28/1977 and 28.10.1977 are both
  // accepted. Which is the month does not matter, as only the year is used.
  return parts.size() == 2 && IsMonthOrDay(parts[0], 31) && IsMonthOrDay(parts[1], 31);
}

// 09/1969, 9.1969, 09-1969: a month and the year.
bool IsMonthAndYear(std::string_view text) {
  // Four digits of year, a mark and one or two digits of month make six or seven characters.
  if (text.size() < 6 || text.size() > 7 || !AllDigits(text.substr(text.size() - 4))) return false;
  const char mark = text[text.size() - 5];
  return (mark == '/' || mark == '.' || mark == '-') &&
         IsMonthOrDay(text.substr(0, text.size() - 5), 12);
}

// Oct 1977, October 28, 1977, 28 Oct 1977, 28-Oct-1977: the year the one word of four digits.
std::optional<std::string> YearOfWordedDate(std::string_view text) {
  // A new word is begun only after one that has letters or digits, so the comma and blank in
  // "October 28, 1977" part two words without an empty one between them. A mark at the end leaves
  // one empty word, which is removed after the loop.
  std::vector<std::string> words(1);
  for (char ch : text) {
    if (ch == ' ' || ch == ',' || ch == '-' || ch == '.' || ch == '/') {
      if (!words.back().empty()) words.emplace_back();
    } else {
      words.back() += ch;
    }
  }
  if (words.back().empty()) words.pop_back();
  std::string year;
  int months = 0;
  int days = 0;
  // Each word has to be the year, a month's name or a day, the day with an ordinal ending or
  // without: "28th" is cut to "28" and tested. A single word of another kind refuses the whole
  // text, and so does a second word of four digits.
  for (const std::string& word : words) {
    if (word.size() == 4 && AllDigits(word) && year.empty())
      year = word;
    else if (IsMonthName(word))
      ++months;
    else if (IsMonthOrDay(word, 31) ||
             (word.size() > 2 && IsMonthOrDay(word.substr(0, word.size() - 2), 31) &&
              (Lower(word.substr(word.size() - 2)) == "st" ||
               Lower(word.substr(word.size() - 2)) == "nd" ||
               Lower(word.substr(word.size() - 2)) == "rd" ||
               Lower(word.substr(word.size() - 2)) == "th")))
      ++days;
    else
      return std::nullopt;
  }
  // The day may be missing but the month may not, so two years or a number beside a year are not
  // taken for a date.
  if (year.empty() || months != 1 || days > 1) return std::nullopt;
  return year;
}

std::string YearOrBlank(std::string_view year) {
  return year == "0000" ? std::string() : std::string(year);
}

}  // namespace

bool IsPlainNumber(std::string_view text) {
  bool digit = false;
  bool point = false;
  bool started = false;
  for (char ch : text) {
    // Blanks are passed over wherever they stand, so "1 234" is plain, and so is a text of blanks
    // only. A sign or a point without a digit is not.
    if (ch == ' ' || ch == '\t' || ch == '\n') continue;
    if (!started && (ch == '-' || ch == '+')) {
      started = true;
    } else if (IsDigit(ch)) {
      digit = started = true;
    } else if (ch == '.' && !point) {
      point = started = true;
    } else {
      return false;
    }
  }
  return digit || !started;
}

std::optional<Money> ReadMoney(std::string_view text, bool decimalComma) {
  // A plain number is returned exactly as written, blanks included. Where decimals have a comma,
  // one with a point must go through Amount, because "1.234" then means 1234.
  if (IsPlainNumber(text) && !(decimalComma && text.find('.') != std::string_view::npos))
    return Money{std::string(text), ""};
  std::string_view rest = Trimmed(text);
  std::string sign;
  DropSign(rest, sign);
  const std::optional<std::string_view> currency = DropCurrency(rest);
  // The sign may stand on either side of the currency: "-$5" loses it above and "$-5" here, and
  // both give "-5" with "$".
  if (currency && sign.empty()) DropSign(rest, sign);
  // Blanks go only now, after sign and currency, since Amount accepts nothing but digits, commas
  // and points.
  const std::optional<std::string> amount = Amount(WithoutGroupBlanks(rest), decimalComma);
  if (!amount) return std::nullopt;
  return Money{sign + *amount, std::string(currency.value_or(""))};
}

bool IsNoValue(std::string_view text) {
  const std::string word = Lower(Trimmed(text));
  return word == "-" || word == "\u2013" || word == "\u2014" || word == "?" || word == "n/a" ||
         word == "none";
}

// There are three results: a year, an empty string where the text says that the year is not known,
// and nothing where it cannot be read as a date. "0000-00-00" has a date's form and gives the
// empty string through YearOrBlank.
std::optional<std::string> YearOfDate(std::string_view text) {
  const std::string_view date = Trimmed(text);
  const std::string lower = Lower(date);
  if (lower == "0" || lower == "00" || lower == "0000" || lower == "unknown") return "";
  if (date.size() == 4 && AllDigits(date)) return YearOrBlank(date);
  // Eight digits are a date only when a month and a day fit in their places: 19771028 gives 1977,
  // while 19771399 is refused for its month 13.
  if (date.size() == 8 && AllDigits(date) && IsMonthOrDay(date.substr(4, 2), 12) &&
      IsMonthOrDay(date.substr(6, 2), 31))
    return YearOrBlank(date.substr(0, 4));
  if (IsYearFirstDate(date)) return YearOrBlank(date.substr(0, 4));
  if (IsYearLastDate(date) || IsMonthAndYear(date))
    return YearOrBlank(date.substr(date.size() - 4));
  if (const std::optional<std::string> year = YearOfWordedDate(date)) return YearOrBlank(*year);
  return std::nullopt;
}

std::optional<std::string> YearOfUncertainDate(std::string_view text) {
  std::string_view date = Trimmed(text);
  bool marked = false;
  // The marks are taken off from the outside in, so they may be combined: "[c. 1977?]" loses its
  // brackets, then the question mark, then "c.", and 1977 is left.
  if (date.size() > 2 && ((date.front() == '[' && date.back() == ']') ||
                          (date.front() == '(' && date.back() == ')'))) {
    date = Trimmed(date.substr(1, date.size() - 2));
    marked = true;
  }
  if (!date.empty() && date.back() == '?') {
    date = Trimmed(date.substr(0, date.size() - 1));
    marked = true;
  }
  for (std::string_view about : {"circa", "ca.", "ca", "c.", "c", "~", "approx."}) {
    // A digit or a blank must follow, so "c" is not cut from the front of a longer word. The size
    // test before it keeps the index inside the text.
    if (StartsWithFolded(date, about) && date.size() > about.size() &&
        (IsDigit(date[about.size()]) || date[about.size()] == ' ')) {
      date = Trimmed(date.substr(about.size()));
      marked = true;
      break;
    }
  }
  // A date without a mark of doubt gives nothing here even when it is readable; YearOfDate is the
  // function for those.
  if (!marked) return std::nullopt;
  const std::optional<std::string> year = YearOfDate(date);
  // "(unknown)" gets this far and gives an empty year, which is no uncertain date, so it is turned
  // into nothing.
  if (!year || year->empty()) return std::nullopt;
  return year;
}

std::optional<std::string> WithoutArtistNumber(std::string_view text) {
  const std::string_view name = Trimmed(text);
  if (name.size() < 4 || name.back() != ')') return std::nullopt;
  const std::size_t open = name.rfind('(');
  // "Name (2)" becomes "Name". The blank before the bracket and digits alone inside it are both
  // required, so "Name(2)" and "Name (Live)" give nothing, which tells the caller that there was
  // no number to drop.
  if (open == std::string_view::npos || open < 2 || name[open - 1] != ' ' ||
      !AllDigits(name.substr(open + 1, name.size() - open - 2)))
    return std::nullopt;
  const std::string_view kept = Trimmed(name.substr(0, open));
  if (kept.empty()) return std::nullopt;
  return std::string(kept);
}

}  // namespace songbin::companion
