// CSV rows: RFC 4180 quoting, every kind of line end counted, the byte-order mark, blanks dropped
// after a separator and around quoted fields, rows of separators passed over, quotes out of place,
// and the separator found (or named by a "sep=" line).
#include "companion/csv_reader.h"

#include <gtest/gtest.h>

namespace songbin::companion {
namespace {

struct Expected {
  int line;
  std::vector<std::string> fields;
  bool quoteTaken = false;
  bool textAfterQuote = false;
  bool unclosedQuote = false;
};

void ExpectRows(const std::string& text, const std::vector<Expected>& expected, char sep = ',') {
  const std::vector<CsvRow> rows = ReadCsvRows(text, sep);
  ASSERT_EQ(rows.size(), expected.size()) << text;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    EXPECT_EQ(rows[i].line, expected[i].line) << text << " row " << i;
    EXPECT_EQ(rows[i].fields, expected[i].fields) << text << " row " << i;
    EXPECT_EQ(rows[i].quoteTaken, expected[i].quoteTaken) << text << " row " << i;
    EXPECT_EQ(rows[i].textAfterQuote, expected[i].textAfterQuote) << text << " row " << i;
    EXPECT_EQ(rows[i].unclosedQuote, expected[i].unclosedQuote) << text << " row " << i;
  }
}

TEST(CsvReader, ReadsQuotedAndPlainFieldsAndCountsEveryKindOfLineEnd) {
  const struct {
    std::string text;
    std::vector<Expected> rows;
  } cases[] = {
      {"a,b\nc,d\n", {{1, {"a", "b"}}, {2, {"c", "d"}}}},
      {"a,b\r\nc,d\r\n", {{1, {"a", "b"}}, {2, {"c", "d"}}}},
      {"a,b\rc,d\re\r", {{1, {"a", "b"}}, {2, {"c", "d"}}, {3, {"e"}}}},  // CR alone
      {"a,b\nc,d", {{1, {"a", "b"}}, {2, {"c", "d"}}}},                   // no line end at the end
      {"\xEF\xBB\xBFTitle,Artist\n", {{1, {"Title", "Artist"}}}},
      {"\"x, y\",\"say \"\"hi\"\"\"\n", {{1, {"x, y", "say \"hi\""}}}},
      {"  lead, mid,trail  \n", {{1, {"lead", "mid", "trail  "}}}},  // not after a separator
      {"A, \"B\" ,C\n", {{1, {"A", "B", "C"}}}},                     // nor around quotes
      {"a,,\n", {{1, {"a", "", ""}}}},
      {"\"two\nlines\",b\nnext\n", {{1, {"two\nlines", "b"}}, {3, {"next"}}}},
      {"\"two\r\nlines\r3\",b\rnext\n", {{1, {"two\r\nlines\r3", "b"}}, {4, {"next"}}}},
      {"a\n\n\r\n\rb\n", {{1, {"a"}}, {5, {"b"}}}},                       // empty lines are no rows
      {"a,b\n,,,\n , ,\r\n\"\",b\n", {{1, {"a", "b"}}, {4, {"", "b"}}}},  // nor lines of separators
      {"", {}},
  };
  for (const auto& c : cases) ExpectRows(c.text, c.rows);
  ExpectRows("a;\"b;c\";d\n", {{1, {"a", "b;c", "d"}}}, ';');
  ExpectRows("a\tb c\n", {{1, {"a", "b c"}}}, '\t');
  // Where the tab separates, an empty field before a quoted one is a field.
  ExpectRows("a\t\t\"b\"\t c\n", {{1, {"a", "", "b", "c"}}}, '\t');
  // Lines left out before the text are counted.
  CsvRowReader reader("a\nb\n", ',', 8);
  CsvRow row;
  ASSERT_TRUE(reader.Next(row));
  EXPECT_EQ(row.line, 8);
}

TEST(CsvReader, LinesAreLeftOutAsTheMessagesNumberThem) {
  int line = 0;
  EXPECT_EQ(AfterLines("\xEF\xBB\xBFtitle\r\n\"a\nb\"\rrest\n", 2, line), "b\"\rrest\n");
  EXPECT_EQ(line, 3);
  EXPECT_EQ(AfterLines("one\ntwo", 1, line), "two");
  EXPECT_EQ(line, 2);
  EXPECT_EQ(AfterLines("one\n", 3, line), "");
  EXPECT_EQ(AfterLines("x", 0, line), "x");
  EXPECT_EQ(line, 1);
}

TEST(CsvReader, ASepLineNamesTheSeparator) {
  const struct {
    std::string text;
    std::optional<char> separator;
    std::string rest;
  } cases[] = {
      {"sep=;\nTitle;Artist\n", ';', "Title;Artist\n"},
      {"\xEF\xBB\xBFsep=|\r\nTitle|Artist\n", '|', "Title|Artist\n"},
      {"\"sep=,\"\nTitle\n", ',', "Title\n"},
      {"SEP=\t\nTitle\n", '\t', "Title\n"},
      {"sep=;;\nTitle\n", std::nullopt, ""},
      {"Title;sep=;\n", std::nullopt, ""},
  };
  for (const auto& c : cases) {
    std::string_view rest;
    EXPECT_EQ(SeparatorLine(c.text, rest), c.separator) << c.text;
    if (c.separator) {
      EXPECT_EQ(rest, c.rest) << c.text;
    }
  }
}

TEST(CsvReader, QuotesOutOfPlaceAreTakenAsOtherReadersTakeThemOrTold) {
  const struct {
    std::string text;
    std::vector<Expected> rows;
  } cases[] = {
      {"ok\n12\" Single,d\nafter\n",
       {{1, {"ok"}}, {2, {"12\" Single", "d"}, true}, {3, {"after"}}}},
      {"\"ab\"c,d\nafter\n", {{1, {"abc", "d"}, false, true}, {2, {"after"}}}},
      {"ok\n\"never closed,x\nmore\n",
       {{1, {"ok"}}, {2, {"never closed,x\nmore\n"}, false, false, true}}},
  };
  for (const auto& c : cases) ExpectRows(c.text, c.rows);
}

TEST(CsvReader, TheSeparatorIsTheOneThatSplitsTheFirstLinesAlike) {
  const struct {
    std::string text;
    char separator;
  } cases[] = {
      {"Title,Artist,Year\nA,B,1\n", ','},
      {"Title;Artist;Value\nA;B;12,50\n", ';'},
      {"Name\tArtist\tAlbum\nx\ty\tz\n", '\t'},
      {"Title|Artist\nA|B\n", '|'},
      {"\"Title;x\",Artist\nA,B\n", ','},  // quoted separators do not count
      {"\n\nTitle;Artist\n", ';'},         // empty lines before the header
      {"Title\nOne\n", ','},
      {"", ','},
  };
  for (const auto& c : cases) EXPECT_EQ(DetectDelimiter(c.text), c.separator) << c.text;
}

}  // namespace
}  // namespace songbin::companion
