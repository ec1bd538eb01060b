/*
 * Checks printed lines against complete expected strings, then checks by position the part that
 * must stay put while captions, texts and numbers vary in length.
 */
#include <gtest/gtest.h>

#include "records/print_lines.h"

namespace songbin {
namespace {

TEST(PrintLayout, FieldLinesPutTheColonInColumns15And16WhateverTheCaption) {
  struct Case {
    const char* caption;
    const char* text;
    const char* line;
  } cases[] = {
      {"Title", "Abbey Road", " Title        : Abbey Road"},
      {"Artist", "", " Artist       : "},
      {"Release Year", "1969", " Release Year : 1969"},
      {"Value", "  $12.50", " Value        :   $12.50"},
  };
  for (const Case& c : cases) {
    const std::string line = FieldLine(c.caption, c.text);
    EXPECT_EQ(line, c.line) << c.caption;
    // Positions count from 0, so 14 and 15 are columns 15 and 16: " Title" takes 6 characters and
    // 8 blanks fill up to the colon.
    EXPECT_EQ(line.substr(14, 2), ": ") << c.caption;
  }
}

TEST(PrintLayout, TotalsLineStartsTheValueTotalInColumn29) {
  struct Case {
    std::int16_t records;
    float total;
    const char* line;
  } cases[] = {
      {2, 19.5f, "  Total Records:  2          Total Value: 19.5 "},
      {0, 0.0f, "  Total Records:  0          Total Value: 0 "},
      {1, 0.5f, "  Total Records:  1          Total Value: .5 "},
      {32000, 1e7f, "  Total Records:  32000      Total Value: 1E+07 "},
      {7, 1234567.89f, "  Total Records:  7          Total Value: 1234568 "},
      {3, -5.25f, "  Total Records:  3          Total Value:-5.25 "},
  };
  for (const Case& c : cases) {
    const std::string line = TotalsLine(c.records, "Value", c.total);
    EXPECT_EQ(line, c.line) << c.records << " " << c.total;
    // Column 29 is the blank before "Total": the blanks after the record count shrink from 10 for
    // "2" to 6 for "32000".
    EXPECT_EQ(line.substr(28, 7), " Total ");
  }
}

}  // namespace
}  // namespace songbin
