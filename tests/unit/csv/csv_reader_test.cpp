// CSV rows: RFC 4180 quoting, line ends, the byte-order mark, blanks kept, and malformed quotes
// reported on the line where their row starts, the rows after them read as usual.
#include "csv/csv_reader.h"

#include <gtest/gtest.h>

namespace songbin::csv {
namespace {

struct Expected {
  int line;
  std::vector<std::string> fields;
  bool malformed = false;
};

void ExpectRows(const std::string& text, const std::vector<Expected>& expected) {
  const std::vector<CsvRow> rows = ReadCsvRows(text);
  ASSERT_EQ(rows.size(), expected.size()) << text;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    EXPECT_EQ(rows[i].line, expected[i].line) << text << " row " << i;
    EXPECT_EQ(rows[i].malformed, expected[i].malformed) << text << " row " << i;
    if (!expected[i].malformed) {
      EXPECT_EQ(rows[i].fields, expected[i].fields) << text;
    }
  }
}

TEST(CsvReader, ReadsQuotedAndPlainFieldsWithEitherLineEnd) {
  const struct {
    std::string text;
    std::vector<Expected> rows;
  } cases[] = {
      {"a,b\nc,d\n", {{1, {"a", "b"}}, {2, {"c", "d"}}}},
      {"a,b\r\nc,d\r\n", {{1, {"a", "b"}}, {2, {"c", "d"}}}},
      {"a,b\nc,d", {{1, {"a", "b"}}, {2, {"c", "d"}}}},  // no line end at the end
      {"\xEF\xBB\xBFTitle,Artist\n", {{1, {"Title", "Artist"}}}},
      {"\"x, y\",\"say \"\"hi\"\"\"\n", {{1, {"x, y", "say \"hi\""}}}},
      {"  lead,trail  \n", {{1, {"  lead", "trail  "}}}},  // blanks are field text
      {"a,,\n", {{1, {"a", "", ""}}}},
      {"\"two\nlines\",b\nnext\n", {{1, {"two\nlines", "b"}}, {3, {"next"}}}},
      {"a\n\n\r\nb\n", {{1, {"a"}}, {4, {"b"}}}},  // empty lines are no rows
      {"", {}},
  };
  for (const auto& c : cases) ExpectRows(c.text, c.rows);
}

TEST(CsvReader, AMalformedQuoteSpoilsItsRowOnlyAndNamesItsLine) {
  const struct {
    std::string text;
    std::vector<Expected> rows;
  } cases[] = {
      {"ok\nab\"c,d\nafter\n", {{1, {"ok"}}, {2, {}, true}, {3, {"after"}}}},
      {"\"ab\"c,d\nafter\n", {{1, {}, true}, {2, {"after"}}}},
      {"\"ab\" ,d\n", {{1, {}, true}}},  // nothing may follow a closing quote
      {"ok\n\"never closed,x\nmore\n", {{1, {"ok"}}, {2, {}, true}}},
  };
  for (const auto& c : cases) ExpectRows(c.text, c.rows);
}

}  // namespace
}  // namespace songbin::csv
