// songbin-csv stats: the summary and one grouping's table, drawn for the terminal.
#include "companion/stats.h"

#include <langinfo.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <clocale>
#include <cstdlib>
#include <stdexcept>
#include <vector>

#include "companion/command_failure.h"
#include "companion/text_convert.h"
#include "text/codepage.h"

namespace songbin::companion {

namespace {

// Turns a catalogue into a short summary and a table of labels, counts, values and bars. ShowStats
// loads the catalogue and hands it to StatsText, which puts SummaryLines ahead of the rows from
// Table. Table needs a first pass over the groups to settle the column widths before it can draw a
// row. The TerminalLook passed down decides both the room for the bars and the choice between
// block characters and ASCII; LookOfStandardOutput works it out from the environment and the
// terminal.
constexpr int kDefaultWidth = 80;
constexpr int kWidestOutput = 1000;
constexpr int kLeastBarRoom = 10;  // a narrow terminal cuts the labels before the bars
constexpr int kLeastLabelWidth = 8;
constexpr int kEighths = 8;
constexpr std::string_view kGap = "  ";
constexpr std::string_view kFullBlock = "\u2588";
// A block one to seven eighths of a cell wide.
constexpr std::string_view kPartBlocks[] = {"\u258F", "\u258E", "\u258D", "\u258C",
                                            "\u258B", "\u258A", "\u2589"};
constexpr char32_t kNullSymbol = 0x2400;  // how a field shows byte 0

std::string Counted(std::int64_t n, std::string_view one, std::string_view many) {
  return CountText(n) + " " + std::string(n == 1 ? one : many);
}

// The characters of a label, each one column: the text as it will be shown.
std::vector<std::string> Cells(std::string_view label, bool utf8) {
  std::vector<std::string> cells;
  for (std::size_t i = 0; i < label.size();) {
    const std::size_t start = i;
    const char32_t cp = NextUtf8(label, i);
    const bool shown = cp >= 0x20 && cp != 0x7F && cp != kNotUtf8 &&
                       (cp < 0x80 || (utf8 && (cp == kNullSymbol || UnicodeToCp437(cp))));
    // A cell may hold several bytes but stands for one column, so widths are counted in cells and
    // not in bytes.
    cells.emplace_back(shown ? label.substr(start, i - start) : "?");
  }
  return cells;
}

// The caller passes `columns` because text.size() counts bytes: "é" is two bytes in UTF-8 but one
// column.
std::string Padded(std::string text, std::size_t columns, std::size_t width) {
  return text.append(width > columns ? width - columns : 0, ' ');
}

// Takes a byte for a column, so it suits ASCII text; text wider than `width` stays whole.
std::string RightAligned(const std::string& text, std::size_t width) {
  return std::string(width > text.size() ? width - text.size() : 0, ' ') + text;
}

std::string_view HeaderOf(Grouping grouping) {
  switch (grouping) {
    case Grouping::kDecade:
      return "Decade";
    case Grouping::kFormat:
      return "Format";
    case Grouping::kArtist:
      return "Artist";
    case Grouping::kStyle:
      break;
  }
  return "Style";
}

std::string SummaryLines(const Catalogue& catalogue, const CatalogueSummary& summary) {
  std::string text = Escaped(catalogue.dataPath) + ": " +
                     Counted(summary.records, "record", "records") + ", " +
                     MoneyShown(summary.money) + " in all\n";
  text += Counted(summary.artists, "artist", "artists") + ", " +
          Counted(summary.styles, "style", "styles") + ", " +
          Counted(summary.formats, "format", "formats") + ", ";
  // The last year is read on the strength of the first alone, so a summary must set both or
  // neither.
  if (!summary.firstYear)
    text += "no years";
  else if (*summary.firstYear == *summary.lastYear)
    text += "year " + std::to_string(*summary.firstYear);
  else
    text +=
        "years " + std::to_string(*summary.firstYear) + " to " + std::to_string(*summary.lastYear);
  return text + "\n";
}

std::string Table(std::vector<CatalogueGroup> groups, Grouping grouping, const TerminalLook& look) {
  std::string_view header = HeaderOf(grouping);
  std::vector<std::string> counts, values;
  std::size_t countWidth = std::string_view("Records").size();
  std::size_t valueWidth = std::string_view("Value").size();
  std::size_t labelWidth = header.size();
  std::int32_t largest = 0;
  for (const CatalogueGroup& group : groups) {
    counts.push_back(CountText(group.records));
    values.push_back(MoneyShown(group.money));
    countWidth = std::max(countWidth, counts.back().size());
    valueWidth = std::max(valueWidth, values.back().size());
    labelWidth = std::max(labelWidth, Cells(group.label, look.utf8).size());
    // The scale comes from the groups handed in, so a merged "other" row can be the one that fills
    // the bar room.
    largest = std::max(largest, group.records);
  }
  const int fixed = static_cast<int>(countWidth + valueWidth + 3 * kGap.size());
  // With 80 columns, counts 7 wide and values 10 wide, 23 are fixed and labels may take 47. If the
  // longest label is 12, the bars get 80 - 23 - 12 = 45.
  const int labelRoom = std::max(look.width - fixed - kLeastBarRoom, kLeastLabelWidth);
  labelWidth = std::min(labelWidth, static_cast<std::size_t>(labelRoom));
  // Both minimums hold even when the terminal is too narrow: at 30 columns with 23 fixed, labels
  // keep 8 and bars 10, so a full row is 41 wide and runs past the edge.
  const int barRoom = std::max(look.width - fixed - static_cast<int>(labelWidth), kLeastBarRoom);

  std::string text = FittedLabel(header, static_cast<int>(labelWidth), look.utf8);
  text.append(kGap).append(RightAligned("Records", countWidth));
  text.append(kGap).append(RightAligned("Value", valueWidth)).append("\n");
  for (std::size_t i = 0; i < groups.size(); ++i) {
    text += FittedLabel(groups[i].label, static_cast<int>(labelWidth), look.utf8);
    text.append(kGap).append(RightAligned(counts[i], countWidth));
    text.append(kGap).append(RightAligned(values[i], valueWidth));
    text.append(kGap).append(Bar(groups[i].records, largest, barRoom, look.utf8)).append("\n");
  }
  return text;
}

constexpr std::pair<std::string_view, Grouping> kGroupingNames[] = {{"style", Grouping::kStyle},
                                                                    {"decade", Grouping::kDecade},
                                                                    {"format", Grouping::kFormat},
                                                                    {"artist", Grouping::kArtist}};

}  // namespace

std::optional<Grouping> GroupingNamed(std::string_view name) {
  for (const auto& [known, grouping] : kGroupingNames)
    if (UpperCase(name) == UpperCase(known)) return grouping;
  return std::nullopt;
}

// The names are spelled out here apart from kGroupingNames; a new grouping has to be added to
// both.
std::string NotAGrouping(std::string_view name) {
  return "GROUP is style, decade, format or artist, not \"" + Escaped(name) + "\"";
}

std::string Bar(std::int32_t count, std::int32_t largest, int room, bool utf8) {
  if (count <= 0 || largest <= 0 || room <= 0) return {};
  const std::int64_t perCell = utf8 ? kEighths : 1;
  const std::int64_t most = room * perCell;
  // Adding `largest` before dividing by twice `largest` rounds to the nearest mark. For 1 of 3 in
  // 10 UTF-8 cells, most is 80 and (160 + 3) / 6 gives 27 eighths: three full blocks and a
  // three-eighths one. The clamp lifts a tiny share from 0 to 1 and keeps a count above `largest`
  // inside the room.
  const std::int64_t marks =
      std::clamp<std::int64_t>((2 * count * most + largest) / (2 * std::int64_t{largest}), 1, most);
  if (!utf8) return std::string(static_cast<std::size_t>(marks), '#');
  std::string bar;
  for (std::int64_t i = 0; i < marks / kEighths; ++i) bar += kFullBlock;
  // A remainder of 1 is the first entry, hence the - 1; a remainder of 0 has no partial block and
  // must not index the table.
  if (marks % kEighths != 0) bar += kPartBlocks[marks % kEighths - 1];
  return bar;
}

std::string FittedLabel(std::string_view label, int width, bool utf8) {
  const std::vector<std::string> cells = Cells(label, utf8);
  const std::size_t columns = static_cast<std::size_t>(std::max(width, 0));
  std::string text;
  if (cells.size() <= columns) {
    for (const std::string& cell : cells) text += cell;
    return Padded(std::move(text), cells.size(), columns);
  }
  const std::string_view ellipsis = utf8 ? "\u2026" : "...";
  const std::size_t ellipsisColumns = utf8 ? 1 : 3;
  // Too narrow even for the ellipsis: ASCII at width 2 gives "..", and width 0 gives nothing.
  if (columns < ellipsisColumns) return std::string(columns, '.');
  // Ten characters in 8 columns keep 7 before "…", or 5 before "...".
  for (std::size_t i = 0; i < columns - ellipsisColumns; ++i) text += cells[i];
  return text.append(ellipsis);
}

std::string StatsText(const Catalogue& catalogue, const StatsOptions& options,
                      const TerminalLook& look) {
  std::string text = SummaryLines(catalogue, Summarise(catalogue));
  // Without records there is nothing to group, so the summary stands alone.
  if (catalogue.records.empty()) return text;
  std::vector<CatalogueGroup> groups = Largest(GroupBy(catalogue, options.by), options.top);
  return text + "\n" + Table(std::move(groups), options.by, look);
}

int ShowStats(const StatsOptions& options, const TerminalLook& look, std::ostream& out,
              std::ostream& err) {
  return ReportingFailure(err, "", [&] {
    // The text is complete before any of it is written, so a load that throws leaves `out`
    // untouched.
    const std::string text = StatsText(LoadCatalogue(options.dataPath), options, look);
    WriteOutput(out, text);
    return 0;
  });
}

int OutputWidth(const char* columns, int terminalColumns) {
  if (columns != nullptr) {
    const std::string_view text(columns);
    long long value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Digits too many for a long long still mean a very wide output; a negative overflow falls
    // through to the terminal's width.
    if (error == std::errc::result_out_of_range && !text.empty() && text[0] != '-')
      return kWidestOutput;
    // The number must take up the whole text: "120" counts, while "80x", " 80" and "0" are passed
    // over.
    if (error == std::errc() && end == text.data() + text.size() && value >= 1)
      return static_cast<int>(std::min<long long>(value, kWidestOutput));
  }
  if (terminalColumns > 0) return std::min(terminalColumns, kWidestOutput);
  return kDefaultWidth;
}

bool IsUtf8Codeset(std::string_view codeset) {
  std::string letters;
  for (char ch : codeset)
    if (ch != '-' && ch != '_') letters += static_cast<char>(ch >= 'a' && ch <= 'z' ? ch - 32 : ch);
  return letters == "UTF8";
}

bool Utf8FromEnvironment(const char* lcAll, const char* lcCtype, const char* lang) {
  for (const char* name : {lcAll, lcCtype, lang}) {
    if (name == nullptr || *name == '\0') continue;
    const std::string_view locale(name);
    const std::size_t dot = locale.find('.');
    // The first name that is set decides, even without a codeset: LC_ALL=C gives ASCII though LANG
    // may name UTF-8.
    if (dot == std::string_view::npos) return false;
    const std::string_view codeset = locale.substr(dot + 1);
    // A modifier after "@" is cut off, so "de_DE.UTF-8@euro" leaves "UTF-8".
    return IsUtf8Codeset(codeset.substr(0, codeset.find('@')));
  }
  return false;
}

TerminalLook LookOfStandardOutput() {
  TerminalLook look;
  winsize size{};
  const int terminalColumns =
      isatty(STDOUT_FILENO) && ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 ? size.ws_col : 0;
  look.width = OutputWidth(std::getenv("COLUMNS"), terminalColumns);
  // The character set only: numbers and messages stay those of the C locale.
  const std::string before = std::setlocale(LC_CTYPE, nullptr);
  // nl_langinfo answers for the locale now in force, so it is asked between the switch and the
  // restore. A null result means the system lacks the named locale, and the names themselves are
  // read instead.
  if (std::setlocale(LC_CTYPE, "") != nullptr)
    look.utf8 = IsUtf8Codeset(nl_langinfo(CODESET));
  else
    look.utf8 =
        Utf8FromEnvironment(std::getenv("LC_ALL"), std::getenv("LC_CTYPE"), std::getenv("LANG"));
  std::setlocale(LC_CTYPE, before.c_str());
  return look;
}

}  // namespace songbin::companion
