// The collection read once for the exports, the page and the statistics: which records count,
// the figures of the whole, the groups, and the three export forms.
#include "companion/catalogue.h"

#include <gtest/gtest.h>

#include "companion/catalogue_page.h"
#include "companion/content_hash.h"
#include "companion/export_records.h"
#include "records/record_browser.h"
#include "records/records_state.h"
#include "support/record_bytes.h"

namespace songbin::companion {
namespace {

using testing::EmptyRecordBytes;
using testing::RecordBytes;

// Reads a catalogue from bytes built in memory, so the tests need no data file on disk.
Catalogue Of(const std::string& bytes) {
  return ReadCatalogue("MUSIC1.DAT", bytes);
}

TEST(Catalogue, RemovedRecordsAreLeftOutAndEachRecordKeepsItsNumber) {
  // Four records go in and three come out. Numbers are places in the data counted from 1, removed
  // records included, so the record after the empty one is 3 and not 2.
  const Catalogue catalogue =
      Of(RecordBytes("  Kind of Blue", "Miles Davis", "1959", "Jazz", "LP", "24.99") +
         EmptyRecordBytes() + RecordBytes("Abbey Road", "The Beatles", "1969-09-26") +
         testing::FieldBytes("Short") + std::string(140, ' '));  // a last record held in part
  // An assertion that ends the test, because the lines below index three records.
  ASSERT_EQ(catalogue.records.size(), 3u);
  EXPECT_EQ(catalogue.records[0].number, 1);
  // The text keeps its leading blanks as stored, while the key used for comparing drops them and
  // is in capitals.
  EXPECT_EQ(catalogue.records[0].text[kTitle], "  Kind of Blue");
  EXPECT_EQ(catalogue.records[0].key[kTitle], "KIND OF BLUE");
  // Money is held as whole ten-thousandths of a dollar: 24.99 becomes 249900.
  EXPECT_EQ(catalogue.records[0].money, 249900);
  EXPECT_EQ(catalogue.records[1].number, 3);
  EXPECT_EQ(catalogue.records[1].year, 1969);
  EXPECT_EQ(catalogue.records[2].number, 4);
  EXPECT_EQ(catalogue.records[2].text[kTitle], "Short");
  // The last record breaks off before all its fields are there; it still counts, and what is
  // missing reads as empty.
  EXPECT_EQ(catalogue.records[2].text[kArtist], "");
  // Its key without the blanks and the zero bytes past its end.
  EXPECT_EQ(catalogue.records[2].key[kTitle], "SHORT");
  EXPECT_EQ(catalogue.records[2].key[kStyle], "");
  // 360 times 32001 is 11,520,360 bytes; the read must throw on that much input and not return a
  // catalogue cut short.
  EXPECT_THROW(Of(std::string(360 * 32001, ' ')), std::runtime_error);
}

TEST(Catalogue, TheYearIsTheFirstFourDigitYearOfTheReleaseYear) {
  // A year is a run of exactly four digits: 19690 and '69 give none, and 12345 is passed over to
  // reach 1977. The value must also be plausible, so 0999 and 3000 give none either.
  const std::pair<const char*, std::optional<int>> cases[] = {
      {"1969", 1969},         {"1969-09-26", 1969},  {"26/09/1969", 1969},
      {"c. 2003 (US)", 2003}, {"'69", std::nullopt}, {"19690", std::nullopt},
      {"0999", std::nullopt}, {"", std::nullopt},    {"3000", std::nullopt},
      {"12345 1977", 1977}};
  for (const auto& [text, year] : cases)
    EXPECT_EQ(Of(RecordBytes("T", "", text)).records[0].year, year) << text;
}

// The summary's total is the running total a search that matches every record ends with.
TEST(Catalogue, TheTotalIsTheBrowsersRunningTotal) {
  // The values mix what the two ways of adding could treat differently: a leading blank, a minus
  // sign, an exponent, plain text, amounts that fall halfway between two units, a thousands comma
  // and a number of sixty digits.
  const std::string values[] = {"12.50",   " 7",      "-3.25",   "1E3",      "abc",
                                "9999999", "0.00005", "0.00015", "1,299.00", std::string(60, '9')};
  std::string bytes;
  for (const std::string& value : values) bytes += RecordBytes("T", "", "", "", "", value);
  // The browser's totals are globals that AddToTotals adds to. They are cleared here so the sum
  // starts from nothing, and again at the end so that no other test inherits it.
  MoneyTotal = 0;
  WholeTotal = 0;
  for (const std::string& value : values) AddToTotals(value);
  const CatalogueSummary summary = Summarise(Of(bytes));
  EXPECT_EQ(summary.money, MoneyTotal);
  const std::string shown = MoneyTotalText();
  // The browser's text can be padded on the left, so its leading blanks are cut off before the two
  // are compared.
  EXPECT_EQ(MoneyShown(summary.money), shown.substr(shown.find_first_not_of(' ')));
  MoneyTotal = 0;
  WholeTotal = 0;
}

TEST(Catalogue, TheSummaryCountsTextsWithoutRegardToCaseOrBlanks) {
  const Catalogue catalogue =
      Of(RecordBytes("A", "Miles Davis", "1959", "Jazz", "LP", "1") +
         RecordBytes("B", "MILES DAVIS", "1957", "  jazz", "lp", "2") +
         RecordBytes("C", "Coltrane", "", "Rock", "", "") + RecordBytes("D", "", "2001", "", "CD"));
  // The two spellings of Miles Davis count once and the blank artist not at all, so with Coltrane
  // there are 2 artists. In the same way "Jazz" and "  jazz" are one style, and "LP" and "lp" one
  // format. The record without a year has no part in the first and last year.
  const CatalogueSummary summary = Summarise(catalogue);
  EXPECT_EQ(summary.records, 4);
  EXPECT_EQ(summary.money, 30000);
  EXPECT_EQ(summary.artists, 2);
  EXPECT_EQ(summary.styles, 2);
  EXPECT_EQ(summary.formats, 2);
  EXPECT_EQ(summary.firstYear, 1957);
  EXPECT_EQ(summary.lastYear, 2001);

  // Unlike the summary's count of styles, the groups include one for the blank field, so there are
  // three groups for two styles. The larger group comes first; equal ones are ordered by label,
  // and a bracket sorts before a letter or a digit.
  const std::vector<CatalogueGroup> styles = GroupBy(catalogue, Grouping::kStyle);
  ASSERT_EQ(styles.size(), 3u);
  EXPECT_EQ(styles[0].label, "Jazz");  // as first seen
  EXPECT_EQ(styles[0].records, 2);
  EXPECT_EQ(styles[0].money, 30000);
  EXPECT_EQ(styles[1].label, "(none)");  // two groups of one: by label
  EXPECT_EQ(styles[2].label, "Rock");
  // 1959 and 1957 both fall in the 1950s. The record without a year gets a group of its own, so
  // the groups still add up to all four records.
  const std::vector<CatalogueGroup> decades = GroupBy(catalogue, Grouping::kDecade);
  ASSERT_EQ(decades.size(), 3u);
  EXPECT_EQ(decades[0].label, "1950s");
  EXPECT_EQ(decades[0].records, 2);
  EXPECT_EQ(decades[1].label, "(no year)");
  EXPECT_EQ(decades[2].label, "2000s");

  // Keeps the one largest group and adds the rest together as "other": (none) and Rock, one record
  // each, make 2. The result can therefore be one longer than the number asked for.
  const std::vector<CatalogueGroup> top = Largest(styles, 1);
  ASSERT_EQ(top.size(), 2u);
  EXPECT_EQ(top[1].label, "other");
  EXPECT_EQ(top[1].records, 2);
  // With nothing left over, no "other" is added, so three groups stay three.
  EXPECT_EQ(Largest(styles, 3).size(), 3u);
}

TEST(Catalogue, MoneyShowsAsTheBrowserShowsIt) {
  // Units are divided by 10,000 and rounded to cents: 49 units is under half a cent and shows as
  // $0.00, while 50 is exactly half and rounds up to $0.01. An amount of -49 rounds to zero and
  // loses its minus sign. The last case, 10 to the power 15 units, is shown with a percent sign in
  // front.
  const std::pair<std::int64_t, const char*> cases[] = {
      {0, "$0.00"},
      {12345000, "$1,234.50"},
      {-32500, "-$3.25"},
      {49, "$0.00"},
      {50, "$0.01"},
      {-49, "$0.00"},
      {1'000'000'000'000'000, "%$100,000,000,000.00"}};
  for (const auto& [units, text] : cases) EXPECT_EQ(MoneyShown(units), text) << units;
}

TEST(Export, TheFormIsNamedOrTakenFromTheOutputsName) {
  // A form given by name must be one of the known ones, and anything else yields no value. A form
  // taken from a file name falls back to CSV instead.
  EXPECT_EQ(FormatNamed("html"), ExportFormat::kHtml);
  EXPECT_EQ(FormatNamed("json"), ExportFormat::kJson);
  EXPECT_EQ(FormatNamed("csv"), ExportFormat::kCsv);
  EXPECT_EQ(FormatNamed("xml"), std::nullopt);
  // Only the ending of the last path part counts, whatever its case; the .html of a directory does
  // not make the file HTML.
  const std::pair<const char*, ExportFormat> names[] = {
      {"out.html", ExportFormat::kHtml}, {"OUT.HTM", ExportFormat::kHtml},
      {"a.json", ExportFormat::kJson},   {"a.csv", ExportFormat::kCsv},
      {"a", ExportFormat::kCsv},         {"", ExportFormat::kCsv},
      {"dir.html/a", ExportFormat::kCsv}};
  for (const auto& [name, format] : names) EXPECT_EQ(FormatOfName(name), format) << name;
}

TEST(Export, JsonHasTheSevenKeysAndEscapesWhatJsonMust) {
  EXPECT_EQ(CatalogueJson(Of("")), "[]\n");
  // The quotes and the backslash are escaped, and the bytes 1B and A0 come out as the characters
  // the data's character set has there, an arrow and an accented a. The empty record is left out,
  // so the next is number 3.
  EXPECT_EQ(CatalogueJson(Of(RecordBytes("Say \"Hi\" \\ \x1B", "\xA0", "1959") +
                             EmptyRecordBytes() + RecordBytes("B"))),
            "[\n"
            "{\"Record\":1,\"Title\":\"Say \\\"Hi\\\" \\\\ \u2190\",\"Artist\":\"\u00e1\","
            "\"Release Year\":\"1959\",\"Style\":\"\",\"Format\":\"\",\"Value\":\"\"},\n"
            "{\"Record\":3,\"Title\":\"B\",\"Artist\":\"\",\"Release Year\":\"\",\"Style\":\"\","
            "\"Format\":\"\",\"Value\":\"\"}\n"
            "]\n");
  std::string json;
  // The length is given because the text ends in a zero byte, which a plain literal would lose.
  // Called directly, the function escapes control characters by their code, whereas the 1B above
  // had already become an arrow.
  AppendJsonString(json, std::string("a\nb\x7F\0", 5));
  EXPECT_EQ(json, "\"a\\u000ab\\u007f\\u0000\"");
}

// The page: every text from the data file escaped, nothing fetched from anywhere, the figures.
TEST(CataloguePage, TextFromTheDataFileIsEscapedAndThePageNeedsNothingBesideIt) {
  // The time is fixed so that the page is the same on every run: 1798070400 seconds after the
  // start of 1970 is midnight UTC on 24 December 2026, the date looked for below.
  const std::string page =
      CataloguePage(Of(RecordBytes("<script>alert(1)</script>", "<img src=x onerror=alert(2)>",
                                   "1969", "Rock & Roll", "12\" 'Single'", "5") +
                       RecordBytes("Kind of Blue", "Miles Davis", "1959", "Jazz", "LP", "24.99")),
                    {1798070400, true});
  // Raw markup must be absent and its escaped form present; absence alone would also hold for a
  // page that dropped the text.
  EXPECT_EQ(page.find("<script>alert"), std::string::npos);
  EXPECT_EQ(page.find("<img"), std::string::npos);
  EXPECT_NE(page.find("<td>&lt;script&gt;alert(1)&lt;/script&gt;</td>"), std::string::npos);
  EXPECT_NE(page.find("<td>12&quot; &#39;Single&#39;</td>"), std::string::npos);
  EXPECT_NE(page.find("<th scope=\"row\" title=\"Rock &amp; Roll\">Rock &amp; Roll</th>"),
            std::string::npos);  // a chart's label
  EXPECT_NE(page.find("<td>&lt;img src=x onerror=alert(2)&gt;</td>"), std::string::npos);
  // The patterns for src and href include the opening quote, so the unquoted src=x in the escaped
  // artist does not set them off.
  for (const char* outside : {"http:", "https:", " src=\"", " href=\"", "@import", "url("})
    EXPECT_EQ(page.find(outside), std::string::npos) << outside;
  EXPECT_NE(page.find("24 December 2026"), std::string::npos);
  // The sum of 5 and 24.99, from the two records.
  EXPECT_NE(page.find("<dt>Total value</dt><dd>$29.99</dd>"), std::string::npos);
  EXPECT_NE(page.find("<dt>Years</dt><dd>1959\u20131969</dd>"), std::string::npos);
  EXPECT_NE(page.find("<tr data-m=\"249900\" data-y=\"1959\"><td>2</td>"), std::string::npos);
}

// The table: a column blank in every record left out and said so; a Value in the summary's money
// form, the text as typed kept beside it where the money form does not give it back; a blank
// Value without money, so that it sorts as blank and not as 0.
TEST(CataloguePage, TheTableLeavesOutBlankColumnsAndShowsOneMoneyForm) {
  // No record has a release year or a format, so those columns go. One style, in the first record,
  // is enough to keep the Style column for all four.
  const std::string page = CataloguePage(
      Of(RecordBytes("A", "X", "", "Jazz", "", "9999.99") +
         RecordBytes("B", "Y", "", "", "", "9.5") + RecordBytes("C", "Z", "", "", "", "") +
         RecordBytes("D", "Z", "", "", "", "about 3")),
      {1798070400, true});
  EXPECT_NE(page.find("left out of the table: Release Year and Format.</p>"), std::string::npos);
  EXPECT_EQ(page.find("data-field=\"year\""), std::string::npos);
  EXPECT_EQ(page.find("<option value=\"format\">"), std::string::npos);
  EXPECT_NE(page.find("<option value=\"style\">"), std::string::npos);
  EXPECT_NE(page.find("<tr data-m=\"99999900\"><td>1</td><td>A</td><td>X</td><td>Jazz</td>"
                      "<td>$9,999.99</td></tr>"),
            std::string::npos);
  // 9.5 is shown as $9.50, from which the typed text cannot be had back, so data-v carries it.
  // 9999.99 in the row above comes back once the dollar sign and comma are gone and needs none.
  EXPECT_NE(page.find("<tr data-m=\"95000\" data-v=\"9.5\"><td>2</td>"), std::string::npos);
  EXPECT_NE(page.find("<tr><td>3</td><td>C</td><td>Z</td><td></td><td></td></tr>"),
            std::string::npos);
  // Text that is no number counts as 0 money and is shown as typed, unlike the blank Value of
  // record 3, which has no data-m at all.
  EXPECT_NE(page.find("<tr data-m=\"0\"><td>4</td><td>D</td><td>Z</td><td></td><td>about 3</td>"),
            std::string::npos);
}

// A chart of nothing is one line; a style whose name is in brackets is a style like any other.
TEST(CataloguePage, OnlyABlankFieldMakesAChartOfNothing) {
  const std::string blank = CataloguePage(Of(RecordBytes("A", "", "1969")), {1798070400, true});
  EXPECT_NE(blank.find("No record has a Style."), std::string::npos);
  EXPECT_NE(blank.find("No record has a Format."), std::string::npos);
  EXPECT_EQ(blank.find("No record has a Release Year."), std::string::npos);
  // The blank group's own label is in brackets, so a chart that judged emptiness by the label
  // would take (Live) for no style.
  const std::string bracketed =
      CataloguePage(Of(RecordBytes("A", "", "", "(Live)", "(Promo)")), {1798070400, true});
  EXPECT_EQ(bracketed.find("No record has a Style."), std::string::npos);
  EXPECT_EQ(bracketed.find("No record has a Format."), std::string::npos);
  EXPECT_NE(bracketed.find(">(Live)</th>"), std::string::npos);
  EXPECT_NE(bracketed.find("No record has a Release Year."), std::string::npos);
}

// The policy names the page's own style and two scripts by their hashes, and nothing else.
TEST(CataloguePage, ThePolicyAllowsExactlyThePagesOwnStyleAndScripts) {
  const std::string page =
      CataloguePage(Of(RecordBytes("Kind of Blue", "Miles Davis", "1959", "Jazz", "LP", "24.99")),
                    {1798070400, true});
  // Returns what stands between an opening tag and its closing one, whose name is taken from the
  // opening tag: "<style>" leads to "</style>". The tag must occur at or after from.
  const auto between = [&](const std::string& open, std::size_t from) {
    const std::size_t start = page.find(open, from) + open.size();
    return page.substr(start, page.find("</" + open.substr(1), start) - start);
  };
  const std::size_t firstScript = page.find("<script>");
  // A browser hashes the exact text between the tags, so the hashes are worked out afresh from the
  // finished page. Searching from one past the first script finds the second.
  const std::string policy =
      "default-src 'none'; style-src " + Sha256Source(between("<style>", 0)) + "; script-src " +
      Sha256Source(between("<script>", 0)) + " " +
      Sha256Source(between("<script>", firstScript + 1)) + "; base-uri 'none'; form-action 'none'";
  // The whole attribute is matched, closing quote included, so an additional source in the policy
  // would fail here.
  EXPECT_NE(page.find("<meta http-equiv=\"Content-Security-Policy\" content=\"" + policy + "\">"),
            std::string::npos)
      << policy;
  // A policy in a meta element governs only what follows it, so it has to stand before the first
  // script.
  EXPECT_LT(page.find("Content-Security-Policy"), firstScript);
}

TEST(CataloguePage, CountsHaveThousandsSeparators) {
  // The cases stand on both sides of the first comma, 999 and 1000. In -1234567 the minus sign
  // must not be counted as a digit when grouping.
  const std::pair<std::int64_t, const char*> cases[] = {
      {0, "0"}, {999, "999"}, {1000, "1,000"}, {32000, "32,000"}, {-1234567, "-1,234,567"}};
  for (const auto& [count, text] : cases) EXPECT_EQ(CountText(count), text);
}

}  // namespace
}  // namespace songbin::companion
