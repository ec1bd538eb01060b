// songbin-csv stats: the summary, the table and its bars as a terminal shows them, at any width,
// with or without UTF-8, whatever bytes the data file holds.
#include "companion/stats.h"

#include <gtest/gtest.h>

#include <sstream>

#include "support/record_bytes.h"
#include "support/temp_dir.h"

namespace songbin::companion {
namespace {

using testing::EmptyRecordBytes;
using testing::RecordBytes;

// Six records and a removed one: Jazz written with blanks before it, Rock in three spellings, one
// record without a style, a year or a value, an artist in two spellings and one with an accent.
std::string SmallCollection() {
  // The values add up to 10.00 + 5.50 + 20 + 1.25 + 3 = 39.75, the total the tests expect. The
  // removed record stands in the middle, so the records after it must still be read.
  return RecordBytes("Kind of Blue", "Miles Davis", "1959", "  Jazz", "LP", "10.00") +
         RecordBytes("E.S.P.", "miles davis ", "1965", "Jazz", "CD", "5.50") +
         RecordBytes("A Night at the Opera", "Queen", "1975", "Rock", "LP", "20") +
         EmptyRecordBytes() +
         RecordBytes("News of the World", "Queen", "1977", "ROCK", "", "1.25") +
         RecordBytes("Innuendo", "Queen") +
         RecordBytes("Homogenic", "Bj\x94rk", "1997", "rock ", "CD", "3");
}

std::string Stats(const std::string& bytes, StatsOptions options, TerminalLook look) {
  return StatsText(ReadCatalogue("STATS.DAT", bytes), options, look);
}

std::string Repeated(std::string_view piece, int times) {
  std::string text;
  for (int i = 0; i < times; ++i) text += piece;
  return text;
}

// The columns a line of the output takes: one a character.
int Columns(std::string_view line) {
  int columns = 0;
  // A UTF-8 byte of the form 10xxxxxx continues a character and is not counted, so the three bytes
  // of an ellipsis add one column.
  for (char ch : line) columns += (static_cast<unsigned char>(ch) & 0xC0) != 0x80;
  return columns;
}

std::vector<std::string> TableLines(const std::string& text) {
  std::vector<std::string> lines;
  // The first blank line divides the summary from the table. The text must have a table: without
  // the blank line npos + 2 wraps to 1, and lines of the summary would be returned.
  std::istringstream in(text.substr(text.find("\n\n") + 2));
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

TEST(Stats, SummaryThenTableAlignedWithBarsInEighths) {
  // Label, counts, values and gaps take 6 + 7 + 6 + 3 * 2 = 25 of the 50 columns, which leaves 25
  // for the bars. Jazz has two thirds of Rock's count: 16.67 columns, or 133 eighths, are 16 whole
  // blocks and five eighths. One third is 67 eighths, 8 blocks and three eighths.
  EXPECT_EQ(Stats(SmallCollection(), {}, {.width = 50, .utf8 = true}),
            "STATS.DAT: 6 records, $39.75 in all\n"
            "3 artists, 2 styles, 2 formats, years 1959 to 1997\n"
            "\n"
            "Style   Records   Value\n"
            "Rock          3  $24.25  " +
                Repeated("█", 25) +
                "\n"
                "Jazz          2  $15.50  " +
                Repeated("█", 16) +
                "▋\n"
                "(none)        1   $0.00  " +
                Repeated("█", 8) + "▍\n");
}

TEST(Stats, WithoutUtf8BarsAreHashesAndTextIsAscii) {
  // "Miles Davis" widens the label column to 11, so 10 columns are left for bars: two thirds of
  // them round to 7 hashes and one third to 3. The artist's two spellings make one row, shown as
  // first written.
  EXPECT_EQ(Stats(SmallCollection(), {.by = Grouping::kArtist}, {.width = 40, .utf8 = false}),
            "STATS.DAT: 6 records, $39.75 in all\n"
            "3 artists, 2 styles, 2 formats, years 1959 to 1997\n"
            "\n"
            "Artist       Records   Value\n"
            "Queen              3  $21.25  " +
                std::string(10, '#') +
                "\n"
                "Miles Davis        2  $15.50  " +
                std::string(7, '#') +
                "\n"
                "Bj?rk              1   $3.00  " +
                std::string(3, '#') + "\n");
}

TEST(Stats, DecadesAreSortedByCountAsEveryGroupingIs) {
  // A label ends at the first two blanks in a row, the gap between columns, so the single blank in
  // "(no year)" stays part of it.
  const auto labels = [](const std::string& text) {
    std::vector<std::string> found;
    for (const std::string& line : TableLines(text))
      found.push_back(line.substr(0, line.find("  ")));
    return found;
  };
  const TerminalLook look{.width = 60, .utf8 = true};
  // The four groups of one record follow by value: $10.00, $5.50, $3.00 and $0.00.
  EXPECT_EQ(labels(Stats(SmallCollection(), {.by = Grouping::kDecade}, look)),
            (std::vector<std::string>{"Decade", "1970s", "1950s", "1960s", "1990s", "(no year)"}));
  // The three largest: 1970s with two records, then the most money among the rest.
  const std::string top = Stats(SmallCollection(), {.by = Grouping::kDecade, .top = 3}, look);
  EXPECT_EQ(labels(top), (std::vector<std::string>{"Decade", "1970s", "1950s", "1960s", "other"}));
  // The row for the rest adds up what it folds: the 1990s with $3.00 and the record without a year
  // or a value.
  EXPECT_NE(top.find("\nother         2   $3.00  "), std::string::npos) << top;
}

TEST(Stats, TopFoldsTheRestIntoOtherAndTheLargestRowSetsTheScale) {
  // The columns before the bars take 25 of 40, so the full bar is 15 hashes and half of it, 7.5,
  // rounds up to 8. The folded row stays last although it has the larger count.
  const std::string text =
      Stats(SmallCollection(), {.by = Grouping::kDecade, .top = 1}, {.width = 40, .utf8 = false});
  // "other" holds four records, twice the 1970s: its bar is the full one.
  EXPECT_EQ(TableLines(text), (std::vector<std::string>{
                                  "Decade  Records   Value", "1970s         2  $21.25  ########",
                                  "other         4  $18.50  " + std::string(15, '#')}))
      << text;
}

TEST(Stats, AnEmptyCollectionHasItsSummaryOnly) {
  // A removed record counts as none, and without groups there is neither a blank line nor a table.
  EXPECT_EQ(Stats(EmptyRecordBytes(), {}, {}),
            "STATS.DAT: 0 records, $0.00 in all\n0 artists, 0 styles, 0 formats, no years\n");
  const std::string one = Stats(RecordBytes("Solo", "One", "1984", "Pop", "LP", "1"), {}, {});
  // Adding 1 keeps the newline that ends the second summary line. A count of one takes the
  // singular, and a single year is shown without a range.
  EXPECT_EQ(one.substr(0, one.find("\n\n") + 1),
            "STATS.DAT: 1 record, $1.00 in all\n1 artist, 1 style, 1 format, year 1984\n");
}

TEST(Stats, EveryWidthFitsWithLabelsCutBeforeTheBars) {
  const std::string longStyle(60, 'S');
  // The two long styles form one group worth $1,235.50, so the table is a heading and two rows.
  const std::string bytes = RecordBytes("A", "", "", longStyle, "", "1234.50") +
                            RecordBytes("B", "", "", longStyle, "", "1") +
                            RecordBytes("C", "", "", "Pop", "", "");
  // The fixed columns: 7 for the counts, 9 for "$1,235.50", three gaps of two.
  const int fixed = 7 + 9 + 6, least = fixed + 8 + 10;
  for (bool utf8 : {true, false}) {
    for (int width : {1, 20, least, 60, 80, 200}) {
      const std::vector<std::string> lines =
          TableLines(Stats(bytes, {}, {.width = width, .utf8 = utf8}));
      ASSERT_EQ(lines.size(), 3u);
      // The largest group's row spans the width, or the least a row takes.
      EXPECT_EQ(Columns(lines[1]), std::max(width, least)) << width << " " << lines[1];
      EXPECT_LE(Columns(lines[2]), std::max(width, least)) << width << " " << lines[2];
      // The label gets what the fixed columns and the shortest bar leave: 60 - 22 - 10 = 28 at
      // width 60. At 200 the 60 characters of the style are the limit, so nothing is cut.
      const int labelWidth = std::min(60, std::max(width - fixed - 10, 8));
      // The mark of a cut counts within the label's width: 28 columns hold 27 letters and the
      // ellipsis, or 25 letters and three dots.
      const std::string cut = labelWidth == 60 ? longStyle
                              : utf8           ? std::string(labelWidth - 1, 'S') + "…"
                                               : std::string(labelWidth - 3, 'S') + "...";
      EXPECT_EQ(lines[1].substr(0, cut.size()), cut) << width;
      EXPECT_EQ(lines[1].substr(cut.size(), 2), "  ") << width;
    }
  }
}

TEST(Stats, NoControlCharacterOfTheDataFileReachesTheOutput) {
  std::string controls;
  for (int byte = 1; byte < 0x20; ++byte) controls += static_cast<char>(byte);
  controls += "\x7F\x1B[2J";
  // The length given to std::string keeps the zero byte, which would otherwise end the text. The
  // literals are split because a hex escape takes in all hex digits after it: "\x1B77" would be
  // read as one escape.
  const std::string bytes = RecordBytes("T", std::string("A\0B", 3) + controls,
                                        "19\x1B"
                                        "77",
                                        controls, controls, "1") +
                            RecordBytes("U", controls.substr(20), "1977",
                                        "\x9B"
                                        "1m",
                                        std::string("\0\0", 2));
  for (bool utf8 : {true, false}) {
    // The grouping decides which field becomes the labels, so the control bytes of all four fields
    // have to pass through the table.
    for (Grouping by :
         {Grouping::kStyle, Grouping::kDecade, Grouping::kFormat, Grouping::kArtist}) {
      // The file's name opens the summary, so it carries control bytes too.
      const std::string text = StatsText(ReadCatalogue("EVIL\x1B]0;x\x07.DAT", bytes), {.by = by},
                                         {.width = 200, .utf8 = utf8});
      for (std::size_t i = 0; i < text.size(); ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        ASSERT_TRUE((byte >= 0x20 && byte != 0x7F) || byte == '\n') << i << " in " << text;
        // No C1 control either: U+0080 to U+009F are C2 80 to C2 9F.
        if (byte == 0xC2 && i + 1 < text.size()) {
          ASSERT_GE(static_cast<unsigned char>(text[i + 1]), 0xA0) << i << " in " << text;
        }
      }
      if (!utf8) {
        for (char ch : text) ASSERT_LT(static_cast<unsigned char>(ch), 0x80) << text;
      }
    }
  }
}

TEST(StatsBar, WholeBlocksThenTheNearestEighth) {
  // 3/8 of 4 columns is 1.5, a block and a half; 5/8 of 4 is 2.5 and gives 3 hashes. 1/1000 of 4
  // would round to nothing, but a count above zero still gets the smallest mark, and only a count
  // of 0 has no bar.
  const struct {
    std::int32_t count, largest;
    int room;
    bool utf8;
    std::string bar;
  } cases[] = {
      {8, 8, 4, true, "████"},  {1, 8, 4, true, "▌"},     {3, 8, 4, true, "█▌"},
      {7, 8, 1, true, "▉"},     {15, 16, 2, true, "█▉"},  {1, 1000, 4, true, "▏"},
      {0, 8, 4, true, ""},      {8, 8, 4, false, "####"}, {5, 8, 4, false, "###"},
      {1, 1000, 4, false, "#"}, {0, 8, 4, false, ""},
  };
  for (const auto& c : cases)
    EXPECT_EQ(Bar(c.count, c.largest, c.room, c.utf8), c.bar)
        << c.count << "/" << c.largest << " in " << c.room << (c.utf8 ? " UTF-8" : " ASCII");
}

TEST(StatsLabel, FittedToItsColumnsAndShownSafely) {
  // Control characters, bytes that are not UTF-8 and the wide Japanese characters each become one
  // question mark, so a label takes exactly its width. Short labels are padded with blanks, and in
  // 2 columns the three dots are themselves cut to two.
  const struct {
    std::string label;
    int width;
    bool utf8;
    std::string shown;
  } cases[] = {
      {"Rock", 6, true, "Rock  "},
      {"Alternative & Punk", 8, true, "Alterna…"},
      {"Alternative & Punk", 8, false, "Alter..."},
      {"Café", 4, true, "Café"},
      {"Café au lait", 5, true, "Café…"},
      {"Café", 4, false, "Caf?"},
      {"☺←⌂␀", 4, true, "☺←⌂␀"},
      {"a\x1b[31mb\x07", 8, true, "a?[31mb?"},
      {"\xC2\x85x\xFF", 3, true, "?x?"},
      {"日本語", 4, true, "??? "},
      {"Rock", 2, false, ".."},
  };
  for (const auto& c : cases)
    EXPECT_EQ(FittedLabel(c.label, c.width, c.utf8), c.shown)
        << c.label << " in " << c.width << (c.utf8 ? " UTF-8" : " ASCII");
}

TEST(StatsLook, WidthFromColumnsElseTheTerminalElse80) {
  // The text wins over the terminal's width only if all of it is a number above zero, so "40x" and
  // " 40" are passed over. A terminal width of 0 leads to 80, and numbers above 1000 give 1000,
  // even one too long for an integer type.
  const struct {
    const char* columns;
    int terminal;
    int width;
  } cases[] = {
      {nullptr, 0, 80},  {nullptr, 132, 132},
      {"120", 0, 120},   {"120", 132, 120},
      {"5", 0, 5},       {"abc", 0, 80},
      {"abc", 100, 100}, {"", 0, 80},
      {"0", 0, 80},      {"-40", 0, 80},
      {"40x", 0, 80},    {" 40", 0, 80},
      {"5000", 0, 1000}, {"99999999999999999999999", 0, 1000},
  };
  for (const auto& c : cases)
    EXPECT_EQ(OutputWidth(c.columns, c.terminal), c.width)
        << (c.columns ? c.columns : "(unset)") << " " << c.terminal;
}

TEST(StatsLook, Utf8FromTheLocale) {
  for (const char* codeset : {"UTF-8", "utf8", "utf-8", "UTF8"})
    EXPECT_TRUE(IsUtf8Codeset(codeset));
  // UTF-16 shows that a name which merely begins like UTF-8 is not enough.
  for (const char* codeset : {"ANSI_X3.4-1968", "ISO-8859-1", "", "UTF-16"})
    EXPECT_FALSE(IsUtf8Codeset(codeset)) << codeset;
  // The first variable that is set and not empty decides, in the order LC_ALL, LC_CTYPE, LANG: "C"
  // in the first hides a UTF-8 LANG, while an empty one lets the next speak. A modifier such as
  // "@euro" after the codeset does not count.
  const struct {
    const char *lcAll, *lcCtype, *lang;
    bool utf8;
  } cases[] = {
      {"C.UTF-8", nullptr, nullptr, true},      {nullptr, nullptr, "en_GB.utf8", true},
      {"C", nullptr, "en_GB.UTF-8", false},     {"", "de_DE.UTF-8@euro", "C", true},
      {nullptr, nullptr, nullptr, false},       {nullptr, nullptr, "POSIX", false},
      {nullptr, "ja_JP.eucJP", nullptr, false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(Utf8FromEnvironment(c.lcAll, c.lcCtype, c.lang), c.utf8)
        << (c.lcAll ? c.lcAll : "-") << " " << (c.lcCtype ? c.lcCtype : "-") << " "
        << (c.lang ? c.lang : "-");
}

TEST(StatsCommand, AMissingOrTooLargeFileIsOneLineAndStatus1) {
  testing::TempDir dir;
  // One record more than the capacity is the smallest whole number of records that must be
  // refused.
  dir.Write("BIG.DAT", std::string(static_cast<std::size_t>(RecordCapacity + 1) * 360, 'x'));
  const struct {
    std::string name, message;
  } cases[] = {
      {"NONE.DAT", "songbin-csv: opening " + dir.Path("NONE.DAT") + ": File not found\n"},
      {"BIG.DAT",
       "songbin-csv: " + dir.Path("BIG.DAT") + ": File too large (more than 32000 records)\n"},
  };
  for (const auto& c : cases) {
    std::ostringstream out, err;
    EXPECT_EQ(ShowStats({.dataPath = dir.Path(c.name)}, {}, out, err), 1) << c.name;
    EXPECT_EQ(err.str(), c.message);
    // The error comes before any output, so a failed run leaves no part of a summary.
    EXPECT_EQ(out.str(), "");
  }
}

}  // namespace
}  // namespace songbin::companion
