// The number a Value text reads as.
#include <charconv>
#include <cmath>

#include "datafile/data_file.h"
#include "text/numbers.h"

namespace songbin {

namespace {
bool Skipped(char ch) {
  return ch == ' ' || ch == '\t' || ch == '\n';
}
bool IsDigit(char ch) {
  return ch >= '0' && ch <= '9';
}
}  // namespace

// Blanks, tabs and line feeds are skipped wherever they stand; then an optional sign and digits
// with at most one decimal point, as far as they go. The first other character ends the number;
// text without digits reads as 0. Exponents and other radixes are not read: "1E3" is 1.
double RecordValue(std::string_view text) {
  std::string number;
  bool negative = false;
  bool signSeen = false;
  bool pointSeen = false;
  bool digitSeen = false;
  for (char ch : text) {
    if (Skipped(ch)) continue;
    if (!signSeen && number.empty() && (ch == '-' || ch == '+')) {
      signSeen = true;
      negative = ch == '-';
    } else if (IsDigit(ch)) {
      number += ch;
      digitSeen = true;
    } else if (ch == '.' && !pointSeen) {
      number += ch;
      pointSeen = true;
    } else {
      break;
    }
    signSeen = true;
  }
  if (!digitSeen) return 0.0;
  double value = 0.0;
  const auto [end, ec] = std::from_chars(number.data(), number.data() + number.size(), value);
  (void)end;
  if (ec == std::errc::result_out_of_range) {
    // Too many digits for a double: huge when any digit before the point is not 0, else tiny.
    const std::size_t firstNonZero = number.find_first_not_of("0");
    value = (firstNonZero != std::string::npos && number[firstNonZero] != '.') ? HUGE_VAL : 0.0;
  }
  if (value == 0.0) return 0.0;
  return negative ? -value : value;
}

std::int64_t MoneyUnits(std::string_view valueText) {
  return Saturated<std::int64_t>(
      std::nearbyint(static_cast<long double>(RecordValue(valueText)) * 10000));
}

std::int64_t AddMoney(std::int64_t total, std::int64_t units) {
  return Saturated<std::int64_t>(static_cast<long double>(total) + static_cast<long double>(units));
}

}  // namespace songbin
