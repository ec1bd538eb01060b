#pragma once
// Number texts as the screen and the printer write them, and rounding to whole numbers.
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

namespace songbin {

// The blanks that move from `column` (counted from 1) to the next print zone, the next column
// that is one more than a multiple of 14 (15, 29, 43, ...): at least one.
int BlanksToNextZone(int column);

// Nearest whole number, a half going to the even neighbour.
std::int64_t RoundHalfEven(double value);

// The column at which a text of `length` characters starts when centred on the 80-column screen.
int CentredColumn(int length);

// A number written without a picture: a blank (or a minus when negative), the digits, a blank.
// Whole numbers show all their digits; a single-precision value shows at most 7 significant
// digits, a double at most 16. Fractions below 1 show no leading zero (" .5 ").
std::string NumberText(std::int64_t value);
std::string NumberText(float value);
std::string NumberText(double value);

// `value` as a T, or the nearest T holds when it is beyond T's range; 0 when it is no number.
template <typename T>
T Saturated(long double value) {
  if (std::isnan(value)) return 0;
  if (value >= static_cast<long double>(std::numeric_limits<T>::max()))
    return std::numeric_limits<T>::max();
  if (value <= static_cast<long double>(std::numeric_limits<T>::min()))
    return std::numeric_limits<T>::min();
  return static_cast<T>(value);
}

// Rounds to the nearest single-precision value (how a running single-precision sum is kept).
inline float ToSingle(double value) {
  return static_cast<float>(value);
}

// A money picture of `width` characters: "$", digits grouped by commas, two decimals,
// right-aligned ("$$############,.##" is width 18: 1234.5 gives nine blanks then "$1,234.50").
std::string MoneyText(double value, int width = 18);
// The same picture for an amount held exactly as a count of ten-thousandths; the cents are
// rounded half away from zero, as MoneyText rounds.
std::string MoneyTextOfUnits(std::int64_t tenThousandths, int width = 18);

}  // namespace songbin
