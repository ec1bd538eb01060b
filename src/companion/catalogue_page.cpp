// The catalogue page.
#include "companion/catalogue_page.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "companion/page_assets.h"
#include "text/codepage.h"

namespace songbin::companion {

namespace {

constexpr std::size_t kChartTop = 12;  // styles and formats charted; the rest as "other"
constexpr int kWideChart = 1100;       // the widths the charts are drawn for, in CSS pixels
constexpr int kHalfChart = 540;

std::string Escaped(std::string_view text) {
  std::string html;
  AppendHtmlEscaped(html, text);
  return html;
}

bool StartsCharacter(char byte) {
  return (static_cast<unsigned char>(byte) & 0xC0) != 0x80;
}

std::size_t Characters(std::string_view text) {
  return static_cast<std::size_t>(std::count_if(text.begin(), text.end(), StartsCharacter));
}

// A label for a chart's row, cut to `room` characters with an ellipsis.
std::string ChartLabel(std::string_view text, std::size_t room) {
  if (Characters(text) <= room) return Escaped(text);
  std::size_t characters = 0, cut = 0;
  while (cut < text.size() && (!StartsCharacter(text[cut]) || ++characters < room)) ++cut;
  return Escaped(text.substr(0, cut)) + "\u2026";
}

std::string Num(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f", value);
  return text;
}

std::string RecordsText(std::int64_t records) {
  return CountText(records) + (records == 1 ? " record" : " records");
}

// A group's figures in words: "Jazz: 3 records, $54.44".
std::string GroupFigures(const CatalogueGroup& group, bool withMoney) {
  return group.label + ": " + RecordsText(group.records) +
         (withMoney ? ", " + MoneyShown(group.money) : "");
}

// The chart's figures in one sentence for those who cannot see it.
std::string Description(const std::vector<CatalogueGroup>& groups, bool withMoney) {
  std::string text;
  for (const CatalogueGroup& group : groups)
    text += (text.empty() ? "" : "; ") + GroupFigures(group, withMoney);
  return Escaped(text + ".");
}

// A bar of a row at `y`, from `x`, with its figure written after it.
std::string BarWithFigure(std::string_view barClass, int x, int y, double width,
                          const std::string& figure) {
  return "<rect class=\"" + std::string(barClass) + "\" x=\"" + std::to_string(x) + "\" y=\"" +
         std::to_string(y + 4) + "\" width=\"" + Num(std::max(width, 1.0)) +
         "\" height=\"16\" rx=\"2\"/><text class=\"num\" x=\"" + Num(x + width + 6) + "\" y=\"" +
         std::to_string(y + 16) + "\">" + figure + "</text>";
}

std::string ChartStart(std::string_view id, std::string_view title, int width, int height,
                       const std::string& description) {
  std::string svg = "<svg viewBox=\"0 0 " + std::to_string(width) + " " + std::to_string(height) +
                    "\" role=\"img\" aria-labelledby=\"" + std::string(id) + "-t " +
                    std::string(id) + "-d\">";
  svg += "<title id=\"" + std::string(id) + "-t\">" + Escaped(title) + "</title>";
  svg += "<desc id=\"" + std::string(id) + "-d\">" + description + "</desc>";
  return svg;
}

// Horizontal bars, one row a group: the records and, with `withMoney`, the value beside them,
// each scaled to its own largest.
std::string BarChart(std::string_view id, std::string_view title,
                     const std::vector<CatalogueGroup>& groups, bool withMoney,
                     std::string_view barClass, int width) {
  constexpr int kRow = 24, kHead = 22, kLabel = 190;
  const int height = kHead + kRow * static_cast<int>(std::max<std::size_t>(groups.size(), 1)) + 6;
  std::string svg = ChartStart(id, title, width, height, Description(groups, withMoney));
  const int columns = withMoney ? 2 : 1;
  const int room = (width - kLabel) / columns - 16;
  svg += "<text class=\"head\" x=\"" + std::to_string(kLabel) + "\" y=\"14\">Records</text>";
  if (withMoney)
    svg += "<text class=\"head\" x=\"" + std::to_string(kLabel + room + 16) +
           "\" y=\"14\">Value</text>";
  std::int32_t mostRecords = 1;
  std::int64_t mostMoney = 1;
  for (const CatalogueGroup& group : groups) {
    mostRecords = std::max(mostRecords, group.records);
    mostMoney = std::max(mostMoney, group.money);
  }
  const int barRoom = room - (withMoney ? 92 : 60);
  int y = kHead;
  for (const CatalogueGroup& group : groups) {
    svg += "<g><title>" + Escaped(GroupFigures(group, withMoney)) + "</title>";
    svg += "<text x=\"" + std::to_string(kLabel - 8) + "\" y=\"" + std::to_string(y + 16) +
           "\" text-anchor=\"end\">" + ChartLabel(group.label, 26) + "</text>";
    svg += BarWithFigure(barClass, kLabel, y,
                         static_cast<double>(barRoom) * group.records / mostRecords,
                         CountText(group.records));
    if (withMoney)
      svg += BarWithFigure("value", kLabel + room + 16, y,
                           group.money <= 0
                               ? 0
                               : static_cast<double>(barRoom) * static_cast<double>(group.money) /
                                     static_cast<double>(mostMoney),
                           Escaped(MoneyShown(group.money)));
    svg += "</g>";
    y += kRow;
  }
  return svg + "</svg>";
}

// Columns, one a decade in time order, the records without a year last.
std::string DecadeChart(std::vector<CatalogueGroup> decades) {
  std::stable_sort(decades.begin(), decades.end(), [](const auto& a, const auto& b) {
    if (a.blank != b.blank) return b.blank;
    return !a.blank && a.label < b.label;
  });
  constexpr int kHeight = 260, kBase = 220, kTop = 24;
  constexpr int kWidth = kHalfChart;
  std::string svg =
      ChartStart("decades", "Records by decade", kWidth, kHeight, Description(decades, false));
  std::int32_t most = 1;
  for (const CatalogueGroup& group : decades) most = std::max(most, group.records);
  const int n = static_cast<int>(std::max<std::size_t>(decades.size(), 1));
  const double slot = static_cast<double>(kWidth - 20) / n;
  const double width = std::min(56.0, slot * 0.72);
  svg += "<line class=\"axis\" x1=\"10\" x2=\"" + std::to_string(kWidth - 10) + "\" y1=\"" +
         std::to_string(kBase) + "\" y2=\"" + std::to_string(kBase) + "\"/>";
  for (int i = 0; i < static_cast<int>(decades.size()); ++i) {
    const CatalogueGroup& group = decades[static_cast<std::size_t>(i)];
    const double centre = 10 + slot * (i + 0.5);
    const double height = static_cast<double>(kBase - kTop - 16) * group.records / most;
    svg += "<g><title>" + Escaped(GroupFigures(group, false)) + "</title>";
    svg += "<rect class=\"decade\" x=\"" + Num(centre - width / 2) + "\" y=\"" +
           Num(kBase - std::max(height, 1.0)) + "\" width=\"" + Num(width) + "\" height=\"" +
           Num(std::max(height, 1.0)) + "\" rx=\"2\"/>";
    svg += "<text class=\"num\" x=\"" + Num(centre) + "\" y=\"" + Num(kBase - height - 6) +
           "\" text-anchor=\"middle\">" + CountText(group.records) + "</text>";
    const bool slanted = slot < 64;
    svg += "<text x=\"" + Num(centre) + "\" y=\"" + std::to_string(kBase + 18) + "\"" +
           (slanted ? " transform=\"rotate(-35 " + Num(centre) + " " + std::to_string(kBase + 18) +
                          ")\" text-anchor=\"end\""
                    : " text-anchor=\"middle\"") +
           ">" + Escaped(group.label) + "</text></g>";
  }
  return svg + "</svg>";
}

// In place of a chart of nothing, or of the records with a blank field alone, a line that says so.
std::string Nothing(std::string_view id, std::string_view title, int width,
                    const std::vector<CatalogueGroup>& groups, std::string_view field) {
  const std::string text =
      groups.empty() ? std::string("No records.") : "No record has a " + std::string(field) + ".";
  return ChartStart(id, title, width, 36, Escaped(text)) +
         "<text class=\"head\" x=\"0\" y=\"22\">" + Escaped(text) + "</text></svg>";
}
bool NothingToChart(const std::vector<CatalogueGroup>& groups) {
  return groups.empty() || (groups.size() == 1 && groups[0].blank);
}

std::string Figure(std::string_view classes, std::string_view heading, const std::string& svg,
                   std::string_view caption) {
  return "<figure class=\"" + std::string(classes) + "\"><h3>" + Escaped(heading) + "</h3>" + svg +
         (caption.empty() ? "" : "<figcaption>" + Escaped(caption) + "</figcaption>") +
         "</figure>\n";
}

// A chart in its figure, with its caption; or, with nothing to chart, the line that says so.
template <class Draw>
std::string ChartFigure(std::string_view classes, std::string_view id, std::string_view title,
                        int width, const std::vector<CatalogueGroup>& groups,
                        std::string_view field, Draw draw, std::string_view caption) {
  if (NothingToChart(groups))
    return Figure(classes, title, Nothing(id, title, width, groups, field), "");
  return Figure(classes, title, draw(), caption);
}

// The upper-casing the search uses, as pairs of characters, for the script.
std::string UpperCaseJson() {
  std::string json = "{";
  for (int byte = 0; byte < 256; ++byte) {
    const std::uint8_t upper = UpperCase(static_cast<std::uint8_t>(byte));
    if (upper == byte) continue;
    if (json.size() > 1) json += ',';
    json += '"';
    AppendUtf8(json, Cp437ToUnicode(static_cast<std::uint8_t>(byte)));
    json += "\":\"";
    AppendUtf8(json, Cp437ToUnicode(upper));
    json += '"';
  }
  return json + "}";
}

std::string DateText(PageDate date) {
  static constexpr const char* kMonths[] = {"January",   "February", "March",    "April",
                                            "May",       "June",     "July",     "August",
                                            "September", "October",  "November", "December"};
  std::tm day{};
  if (date.utc)
    gmtime_r(&date.when, &day);
  else
    localtime_r(&date.when, &day);
  return std::to_string(day.tm_mday) + " " + kMonths[day.tm_mon] + " " +
         std::to_string(day.tm_year + 1900);
}

// A figure of the summary; a long one in a smaller type, to fit its card.
void SummaryItem(std::string& html, std::string_view term, const std::string& value,
                 std::string_view classes = "") {
  html += "<div";
  if (!classes.empty()) html += " class=\"" + std::string(classes) + "\"";
  html += "><dt>" + std::string(term) + "</dt><dd";
  const std::size_t characters = Characters(value);
  if (characters > 16)
    html += " class=\"longer\"";
  else if (characters > 10)
    html += " class=\"long\"";
  html += ">" + value + "</dd></div>";
}

}  // namespace

void AppendHtmlEscaped(std::string& html, std::string_view text) {
  for (char ch : text) {
    switch (ch) {
      case '&':
        html += "&amp;";
        break;
      case '<':
        html += "&lt;";
        break;
      case '>':
        html += "&gt;";
        break;
      case '"':
        html += "&quot;";
        break;
      case '\'':
        html += "&#39;";
        break;
      default:
        html += ch;
    }
  }
}

PageDate PageDateNow() {
  if (const char* epoch = std::getenv("SOURCE_DATE_EPOCH")) {
    char* end = nullptr;
    const long long seconds = std::strtoll(epoch, &end, 10);
    if (end != epoch && *end == '\0' && seconds > 0)
      return {static_cast<std::time_t>(seconds), true};
  }
  return {std::time(nullptr), false};
}

std::string CataloguePage(const Catalogue& catalogue, PageDate pageDate) {
  const std::string name = std::filesystem::path(catalogue.dataPath).filename().string();
  const std::string date = DateText(pageDate);
  const CatalogueSummary summary = Summarise(catalogue);
  const std::string total = Escaped(MoneyShown(summary.money));
  std::string html;
  html.reserve(4096 + catalogue.records.size() * 330);
  html +=
      "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
      "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n"
      "<meta name=\"generator\" content=\"songbin-csv " SONGBIN_VERSION
      "\">\n"
      // With the script the table shows only the rows near the window: the whole table is
      // not laid out while the page loads.
      "<script>document.documentElement.className = 'js';</script>\n<title>";
  html += Escaped(name) + " \u2014 SONGBIN catalogue</title>\n<style>\n";
  html += kCatalogueCss;
  html +=
      "</style>\n</head>\n<body>\n<header class=\"masthead\"><div class=\"wrap\">"
      "<p class=\"brand\">SONGBIN</p><h1>";
  html += Escaped(name) + "</h1><p class=\"made\">The music collection in " + Escaped(name) + ", " +
          date + "</p></div></header>\n<main class=\"wrap\">\n";

  html += "<section class=\"summary\" aria-label=\"Summary\"><dl>";
  SummaryItem(html, "Records", CountText(summary.records));
  SummaryItem(html, "Total value", total, "money");
  SummaryItem(html, "Artists", CountText(summary.artists));
  SummaryItem(html, "Styles", CountText(summary.styles));
  SummaryItem(html, "Formats", CountText(summary.formats));
  SummaryItem(html, "Years",
              summary.firstYear ? std::to_string(*summary.firstYear) + "\u2013" +
                                      std::to_string(*summary.lastYear)
                                : std::string("none"));
  html += "</dl></section>\n";

  html +=
      "<section class=\"charts\" aria-labelledby=\"charts-title\">"
      "<h2 id=\"charts-title\">The collection at a glance</h2>\n";
  const std::vector<CatalogueGroup> styles =
      Largest(GroupBy(catalogue, Grouping::kStyle), kChartTop);
  // A collection without values has no value to chart.
  const bool valued = std::any_of(catalogue.records.begin(), catalogue.records.end(),
                                  [](const CatalogueRecord& record) { return record.money != 0; });
  const char* styleTitle = valued ? "Records and value by style" : "Records by style";
  html += ChartFigure(
      "chart wide", "styles", styleTitle, kWideChart, styles, "Style",
      [&] { return BarChart("styles", styleTitle, styles, valued, "records", kWideChart); },
      "The " + std::to_string(kChartTop) +
          " styles with the most records, the rest as \u201cother\u201d" +
          (valued ? "." : "; no record has a value."));
  const std::vector<CatalogueGroup> decades = GroupBy(catalogue, Grouping::kDecade);
  html += ChartFigure(
      "chart", "decades", "Records by decade", kHalfChart, decades, "Release Year",
      [&] { return DecadeChart(decades); }, "Decades of the Release Year.");
  const std::vector<CatalogueGroup> formats =
      Largest(GroupBy(catalogue, Grouping::kFormat), kChartTop);
  html += ChartFigure(
      "chart", "formats", "Records by format", kHalfChart, formats, "Format",
      [&] {
        return BarChart("formats", "Records by format", formats, false, "format", kHalfChart);
      },
      "The " + std::to_string(kChartTop) +
          " formats with the most records, the rest as \u201cother\u201d.");
  html += "</section>\n";

  html +=
      "<section class=\"records-section\" aria-labelledby=\"records-title\">"
      "<h2 id=\"records-title\">Records</h2>\n"
      "<form id=\"search\" class=\"search\" role=\"search\" hidden>"
      "<label for=\"search-field\">Search</label><select id=\"search-field\">"
      "<option value=\"any\">any field</option><option value=\"title\">Title</option>"
      "<option value=\"artist\">Artist</option><option value=\"year\">Release Year"
      "</option><option value=\"style\">Style</option><option value=\"format\">Format"
      "</option></select><label for=\"search-text\">for</label><input id=\"search-text\" "
      "type=\"search\" placeholder=\"a text in the field, case does not matter\" "
      "autocomplete=\"off\" spellcheck=\"false\"></form>\n";
  html += "<p class=\"matches\" id=\"matches\" role=\"status\" data-found=\"" +
          std::to_string(summary.records) + "\" data-total=\"" + total + "\"><strong>" +
          CountText(summary.records) + "</strong>" +
          (summary.records == 1 ? " record" : " records") + " \u00b7 " + total + "</p>\n";
  html +=
      "<div class=\"table-wrap\"><table id=\"records\" class=\"records\">"
      "<caption class=\"visually-hidden\">The records of " +
      Escaped(name) +
      "; a column's header sorts by it.</caption>"
      "<colgroup><col class=\"n\"><col class=\"t\"><col><col class=\"y\"><col><col>"
      "<col class=\"v\"></colgroup>\n<thead><tr>"
      "<th scope=\"col\" class=\"num\" aria-sort=\"ascending\">Record</th>";
  for (int field = 0; field < kFieldCount; ++field)
    html += std::string("<th scope=\"col\"") +
            (field == kReleaseYear || field == kValue ? " class=\"num\"" : "") + ">" +
            Escaped(FieldNames[field]) + "</th>";
  html += "</tr></thead>\n<tbody class=\"all\">\n";
  for (const CatalogueRecord& record : catalogue.records) {
    html += "<tr data-m=\"" + std::to_string(record.money) + "\"";
    if (record.year) html += " data-y=\"" + std::to_string(*record.year) + "\"";
    html += "><td>" + std::to_string(record.number) + "</td>";
    for (int field = 0; field < kFieldCount; ++field) {
      html += "<td>";
      AppendHtmlEscaped(html, record.text[field]);
      html += "</td>";
    }
    html += "</tr>\n";
  }
  html += "</tbody></table></div>\n</section>\n</main>\n";
  html += "<footer class=\"wrap\">Made by songbin-csv " SONGBIN_VERSION " from " + Escaped(name) +
          " on " + date + ". Values total as the SONGBIN record browser totals them.</footer>\n";
  html += "<script type=\"application/json\" id=\"upper-case\">" + UpperCaseJson() +
          "</script>\n<script>\n";
  html += kCatalogueJs;
  html += "</script>\n</body>\n</html>\n";
  return html;
}

}  // namespace songbin::companion
