/*
 * Turns numbers into display text and does the column sums for print zones and centring, keeping
 * no state. The two floating-point forms go through Signed, which puts the sign or a blank in
 * front and leaves the magnitude to Digits. Both money forms first reduce the amount to whole
 * cents without a sign, then share MoneyFromCents for grouping and padding.
 */
#include "platform/numbers.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace songbin {

std::int64_t RoundHalfEven(double value) {
  return static_cast<std::int64_t>(std::nearbyint(value));
}

// The result runs from 1 to 14 for columns from 1 up: column 14 gives 1, and column 15, itself a
// zone start, gives a full 14.
int BlanksToNextZone(int column) {
  return 14 - (column - 1) % 14;
}

int CentredColumn(int length) {
  return static_cast<int>(RoundHalfEven((80 - length) / 2.0));
}

namespace {

// Digits of |value| with at most `digits` significant digits, in fixed form when the exponent
// allows it and in exponent form ("1.234568E+07") otherwise; `expLetter` is E or D.
std::string Digits(double value, int digits, char expLetter) {
  if (value == 0) return "0";
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.*e", digits - 1, value);
  // buf is d.ddddde[+-]xx; read back the rounded exponent.
  const char* e = std::strchr(buf, 'e');
  // The exponent is read after rounding, which can raise it: with 7 digits, 9999999.6 becomes
  // 1.000000e+07 and so takes the exponent form.
  int exp10 = std::atoi(e + 1);
  std::string mantissa(buf, static_cast<std::size_t>(e - buf));
  while (mantissa.size() > 1 && mantissa.back() == '0') mantissa.pop_back();
  if (mantissa.back() == '.') mantissa.pop_back();
  if (exp10 >= digits || exp10 < -digits - 1) {
    std::snprintf(buf, sizeof buf, "%c%c%02d", expLetter, exp10 < 0 ? '-' : '+', std::abs(exp10));
    return mantissa + buf;
  }
  // Decimals fill up what the whole part leaves: 7 digits at exponent 2 give 4 decimals.
  std::snprintf(buf, sizeof buf, "%.*f", std::max(0, digits - 1 - exp10), value);
  std::string fixed = buf;
  // Zeros are stripped only behind a point; 1000000 must keep its own.
  if (fixed.find('.') != std::string::npos) {
    while (fixed.back() == '0') fixed.pop_back();
    if (fixed.back() == '.') fixed.pop_back();
  }
  if (fixed.rfind("0.", 0) == 0) fixed.erase(0, 1);
  return fixed;
}

std::string Signed(double value, int digits, char expLetter) {
  return (std::signbit(value) && value != 0 ? "-" : " ") +
         Digits(std::fabs(value), digits, expLetter) + " ";
}

}  // namespace

std::string NumberText(std::int64_t value) {
  return (value < 0 ? "-" : " ") + std::to_string(value < 0 ? -value : value) + " ";
}

std::string NumberText(float value) {
  return Signed(value, 7, 'E');
}

std::string NumberText(double value) {
  return Signed(value, 16, 'D');
}

namespace {

std::string MoneyFromCents(bool negative, std::uint64_t cents, int width) {
  std::string whole = std::to_string(cents / 100);
  std::string grouped;
  for (std::size_t i = 0; i < whole.size(); ++i) {
    if (i > 0 && (whole.size() - i) % 3 == 0) grouped += ',';
    grouped += whole[i];
  }
  char frac[4];
  std::snprintf(frac, sizeof frac, "%02u", static_cast<unsigned>(cents % 100));
  std::string text = std::string(negative ? "-" : "") + "$" + grouped + "." + frac;
  // Text that doesn't fit is kept whole behind a "%", so the result is then longer than `width`.
  if (static_cast<int>(text.size()) > width) return "%" + text;
  return std::string(width - text.size(), ' ') + text;
}

}  // namespace

std::string MoneyText(double value, int width) {
  const bool negative = value < 0;
  const auto cents = static_cast<long long>(std::llround(std::fabs(value) * 100.0));
  return MoneyFromCents(negative, static_cast<std::uint64_t>(cents), width);
}

std::string MoneyTextOfUnits(std::int64_t tenThousandths, int width) {
  const bool negative = tenThousandths < 0;
  // The magnitude as unsigned, so the most negative count has one too.
  const std::uint64_t units = negative ? 0 - static_cast<std::uint64_t>(tenThousandths)
                                       : static_cast<std::uint64_t>(tenThousandths);
  // Halves round up in magnitude: 12350 units give 124 cents, 12349 give 123.
  const std::uint64_t cents = units / 100 + (units % 100 >= 50 ? 1 : 0);
  // An amount that rounds to nothing loses its sign: -49 units print as $0.00.
  return MoneyFromCents(negative && cents != 0, cents, width);
}

}  // namespace songbin
