// How a Value text reads as a number in totals.
#include <gtest/gtest.h>

#include <cmath>

#include "datafile/data_file.h"

namespace songbin {
namespace {

// Reading stops at the first character that cannot continue the number and keeps what it has by
// then, so "1,200" gives 1 and "1.2.3" gives 1.2. One sign counts, and only in front: "--5" is 0
// and "5-3" is 5.
TEST(RecordValue, ReadsSignDigitsAndOnePointSkippingBlanksTabsAndLineFeeds) {
  const struct {
    const char* text;
    double value;
  } cases[] = {
      {"12.50", 12.5}, {"1 000", 1000}, {"1,200", 1},       {"$5", 0},        {"", 0},
      {"       ", 0},  {"  7  ", 7},    {"\t1\t2\n3", 123}, {"-4.25", -4.25}, {"- 4", -4},
      {"+3", 3},       {".5", 0.5},     {"5.", 5},          {"1.2.3", 1.2},   {"--5", 0},
      {"5-3", 5},      {"-", 0},        {".", 0},           {"abc", 0},       {"12abc", 12},
      {"1E3", 1},      {"&H10", 0},     {"\r5", 0},  // a carriage return is not skipped
  };
  for (const auto& c : cases)
    EXPECT_DOUBLE_EQ(RecordValue(c.text), c.value) << '"' << c.text << '"';
}

TEST(RecordValue, ReadsAWholeBlankPaddedField) {
  ItemRecord record;
  record.Clear();
  // Seven characters leave 53 padding blanks, which the reading must skip as well as the two in
  // front.
  record.SetField(kValue, "  19.99");
  EXPECT_DOUBLE_EQ(RecordValue(record.FieldText(kValue)), 19.99);
}

// Neither extreme raises an error: 400 nines overflow to infinity with the sign kept, and a 1 in
// the 401st decimal place underflows to zero.
TEST(RecordValue, DigitsBeyondWhatADoubleHoldsReadAsHugeOrZero) {
  EXPECT_EQ(RecordValue(std::string(400, '9')), HUGE_VAL);
  EXPECT_EQ(RecordValue("-" + std::string(400, '9')), -HUGE_VAL);
  EXPECT_EQ(RecordValue("0." + std::string(400, '0') + "1"), 0.0);
}

}  // namespace
}  // namespace songbin
