#include "text/numbers.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>

namespace songbin {

std::int64_t RoundHalfEven(double value) {
  return static_cast<std::int64_t>(std::nearbyint(value));
}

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
  int exp10 = std::atoi(e + 1);
  std::string mantissa(buf, static_cast<std::size_t>(e - buf));
  while (mantissa.size() > 1 && mantissa.back() == '0') mantissa.pop_back();
  if (mantissa.back() == '.') mantissa.pop_back();
  if (exp10 >= digits || exp10 < -digits - 1) {
    std::snprintf(buf, sizeof buf, "%c%c%02d", expLetter, exp10 < 0 ? '-' : '+', std::abs(exp10));
    return mantissa + buf;
  }
  std::snprintf(buf, sizeof buf, "%.*f", std::max(0, digits - 1 - exp10), value);
  std::string fixed = buf;
  if (fixed.find('.') != std::string::npos) {
    while (fixed.back() == '0') fixed.pop_back();
    if (fixed.back() == '.') fixed.pop_back();
  }
  if (fixed.rfind("0.", 0) == 0) fixed.erase(0, 1);
  return fixed;
}

// A value past every finite number (a sum beyond the single-precision range) or none at all (the
// sum of both infinities) has the text the PC's runtime gave it: 1.#INF and 1.#QNAN.
std::string Signed(double value, int digits, char expLetter) {
  if (std::isnan(value)) return " 1.#QNAN ";
  const std::string sign = std::signbit(value) && value != 0 ? "-" : " ";
  if (std::isinf(value)) return sign + "1.#INF ";
  return sign + Digits(std::fabs(value), digits, expLetter) + " ";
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

// The picture of an amount whose whole number of cents `cents` writes out in digits, made in one
// string of its own length (the record browser's total and every Value of a web page take it).
std::string MoneyFromCents(bool negative, std::string_view cents, int width) {
  const std::size_t digits = std::max<std::size_t>(cents.size(), 3);  // "5" is "$0.05"
  const std::size_t zeros = digits - cents.size(), whole = digits - 2;
  const std::size_t length = (negative ? 1 : 0) + 1 + whole + (whole - 1) / 3 + 3;
  const bool over = static_cast<int>(length) > width;
  const std::size_t blanks = over ? 0 : static_cast<std::size_t>(width) - length;
  const auto digit = [&](std::size_t i) { return i < zeros ? '0' : cents[i - zeros]; };
  std::string text(over ? length + 1 : blanks + length, ' ');
  std::size_t at = over ? 0 : blanks;
  if (over) text[at++] = '%';
  if (negative) text[at++] = '-';
  text[at++] = '$';
  for (std::size_t i = 0; i < whole; ++i) {
    if (i > 0 && (whole - i) % 3 == 0) text[at++] = ',';
    text[at++] = digit(i);
  }
  text[at++] = '.';
  text[at++] = digit(digits - 2);
  text[at] = digit(digits - 1);
  return text;
}

}  // namespace

std::string MoneyText(double value, int width) {
  // No picture holds a value that is not finite: it overflows, the mark before its number text
  // ("%1.#INF"), right-aligned like any amount.
  if (!std::isfinite(value)) {
    std::string text = NumberText(value);
    text = "%" + text.substr(text[0] == ' ' ? 1 : 0, text.size() - (text[0] == ' ' ? 2 : 1));
    return std::string(std::max(0, width - static_cast<int>(text.size())), ' ') + text;
  }
  // Whole cents as digits; %.0f reads any finite double exactly, where a 64-bit integer would
  // overflow past 92 million million dollars.
  char cents[400];
  std::snprintf(cents, sizeof cents, "%.0f", std::round(std::fabs(value) * 100.0));
  return MoneyFromCents(value < 0, cents, width);
}

std::string MoneyTextOfUnits(std::int64_t tenThousandths, int width) {
  const bool negative = tenThousandths < 0;
  // The magnitude as unsigned, so the most negative count has one too.
  const std::uint64_t units = negative ? 0 - static_cast<std::uint64_t>(tenThousandths)
                                       : static_cast<std::uint64_t>(tenThousandths);
  const std::uint64_t cents = units / 100 + (units % 100 >= 50 ? 1 : 0);
  char digits[24];
  const char* const end = std::to_chars(digits, digits + sizeof digits, cents).ptr;
  return MoneyFromCents(negative && cents != 0, std::string_view(digits, end - digits), width);
}

}  // namespace songbin
