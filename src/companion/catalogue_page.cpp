// The catalogue page.
#include "companion/catalogue_page.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <filesystem>

#include "companion/content_hash.h"
#include "companion/page_assets.h"
#include "text/codepage.h"

namespace songbin::companion {

namespace {

constexpr std::size_t kChartTop = 12;  // styles and formats charted; the rest as "other"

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

// A whole number's digits, put straight on the end of `html`.
template <typename Number>
void AppendNumber(std::string& html, Number number) {
  char digits[24];
  const char* const end = std::to_chars(digits, digits + sizeof digits, number).ptr;
  html.append(digits, static_cast<std::size_t>(end - digits));
}

// The fragment's name of each field, as the script knows them.
constexpr const char* kFieldKeys[kFieldCount] = {"title", "artist", "year",
                                                 "style", "format", "value"};

// A bar drawn to `part` of its track (0 to 1): the track stretches to its cell, so the bar
// carries no text and the figure beside it is text of the page's own size.
std::string Bar(std::string_view barClass, double part, const std::string& figure) {
  char width[16];
  std::snprintf(width, sizeof width, "%.0f", std::clamp(part, 0.0, 1.0) * 1000);
  return "<td><div class=\"bar\"><svg viewBox=\"0 0 1000 10\" preserveAspectRatio=\"none\" "
         "aria-hidden=\"true\" focusable=\"false\"><rect class=\"" +
         std::string(barClass) + "\" width=\"" + std::string(width) +
         "\" height=\"10\"/></svg><span class=\"num\">" + figure + "</span></div></td>";
}

// A chart as a table: a row a group, its label, its records and, with `withMoney`, its value,
// each bar scaled to its column's largest. A label is cut to its column's width on screen and
// shown whole on hover; the script makes each row a filter.
std::string BarTable(std::string_view id, std::string_view field,
                     const std::vector<CatalogueGroup>& groups, bool hasOther, bool withMoney,
                     std::string_view barClass) {
  std::int32_t mostRecords = 1;
  std::int64_t mostMoney = 1;
  for (const CatalogueGroup& group : groups) {
    mostRecords = std::max(mostRecords, group.records);
    mostMoney = std::max(mostMoney, group.money);
  }
  std::string html = "<table class=\"bars\" aria-labelledby=\"" + std::string(id) +
                     "-title\"><colgroup><col class=\"label\"><col>" + (withMoney ? "<col>" : "") +
                     "</colgroup><thead><tr><th scope=\"col\">" + Escaped(field) +
                     "</th><th scope=\"col\">Records</th>" +
                     (withMoney ? "<th scope=\"col\">Value</th>" : "") + "</tr></thead><tbody>";
  for (const CatalogueGroup& group : groups) {
    const bool other = hasOther && &group == &groups.back();
    html += std::string("<tr") + (group.blank ? " data-blank" : "") + (other ? " data-other" : "") +
            "><th scope=\"row\" title=\"" + Escaped(group.label) + "\">" + Escaped(group.label) +
            "</th>";
    html +=
        Bar(barClass, static_cast<double>(group.records) / mostRecords, CountText(group.records));
    if (withMoney)
      html += Bar(
          "value",
          group.money <= 0 ? 0 : static_cast<double>(group.money) / static_cast<double>(mostMoney),
          Escaped(MoneyShown(group.money)));
    html += "</tr>";
  }
  return html + "</tbody></table>";
}

// A chart in its figure with its caption; or, with nothing to chart (no records, or the records
// with a blank field alone), the line that says so.
std::string ChartFigure(std::string_view classes, std::string_view id, std::string_view filter,
                        std::string_view title, std::string_view field, const std::string& chart,
                        const std::vector<CatalogueGroup>& groups, std::string_view caption) {
  const bool nothing = groups.empty() || (groups.size() == 1 && groups[0].blank);
  std::string html = "<figure class=\"" + std::string(classes) + "\" id=\"" + std::string(id) +
                     "\" data-filter=\"" + std::string(filter) + "\"><h3 id=\"" + std::string(id) +
                     "-title\">" + Escaped(title) + "</h3>";
  if (nothing)
    return html + "<p class=\"nothing\">" +
           Escaped(groups.empty() ? std::string("No records.")
                                  : "No record has a " + std::string(field) + ".") +
           "</p></figure>\n";
  return html + chart + "<figcaption>" + Escaped(caption) + "</figcaption></figure>\n";
}

// Which fields hold a text in some record; a column blank in every record is left out.
std::array<bool, kFieldCount> FieldsHeld(const Catalogue& catalogue) {
  std::array<bool, kFieldCount> held{};
  for (const CatalogueRecord& record : catalogue.records)
    for (int field = 0; field < kFieldCount; ++field)
      if (!record.key[field].empty()) held[field] = true;
  return held;
}

// "Release Year", "Release Year and Format", "Release Year, Style and Format".
std::string NamesAnd(const std::vector<std::string>& names) {
  std::string text;
  for (std::size_t i = 0; i < names.size(); ++i)
    text += (i == 0 ? "" : i + 1 == names.size() ? " and " : ", ") + names[i];
  return text;
}

bool IsPlainNumber(std::string_view text) {
  const std::size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return false;
  text = text.substr(first, text.find_last_not_of(' ') - first + 1);
  if (text[0] == '-' || text[0] == '+') text.remove_prefix(1);
  bool digit = false, point = false;
  for (char ch : text) {
    if (ch >= '0' && ch <= '9')
      digit = true;
    else if (ch == '.' && !point)
      point = true;
    else
      return false;
  }
  return digit;
}

// A Value in the table: a number in the money form the summary uses, any other text as typed.
std::string ValueShown(const CatalogueRecord& record) {
  const std::string& text = record.text[kValue];
  return IsPlainNumber(text) ? MoneyShown(record.money) : text;
}

// Whether the money form `shown`, without its "$" and separators, is `typed`: "-$1,234.50" is
// "-1234.50".
bool GivesBack(std::string_view shown, std::string_view typed) {
  std::size_t at = 0;
  for (char ch : shown) {
    if (ch == '$' || ch == ',') continue;
    if (at == typed.size() || typed[at++] != ch) return false;
  }
  return at == typed.size();
}

// What depends on the columns the table holds: the Release Year and Value right-aligned, and the
// labels a record's fields carry when the table is laid out as one block a record.
std::string ColumnCss(const std::array<bool, kFieldCount>& held) {
  std::string aligned, labels;
  int column = 2;
  for (int field = 0; field < kFieldCount; ++field) {
    if (!held[field]) continue;
    const std::string cell = ".records td:nth-child(" + std::to_string(column++) + ")";
    if (field == kReleaseYear || field == kValue) aligned += (aligned.empty() ? "" : ", ") + cell;
    labels += "  " + cell + "::before { content: \"" + FieldNames[field] + "\"; }\n";
  }
  std::string css;
  if (!aligned.empty())
    css += aligned + " { text-align: right; font-variant-numeric: tabular-nums; }\n";
  return css + "@media (max-width: 640px) {\n" + labels + "}\n";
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

// The text between two characters that need an entity goes in at once.
void AppendHtmlEscaped(std::string& html, std::string_view text) {
  std::size_t from = 0;
  for (std::size_t at = 0; at < text.size(); ++at) {
    std::string_view entity;
    switch (text[at]) {
      case '&':
        entity = "&amp;";
        break;
      case '<':
        entity = "&lt;";
        break;
      case '>':
        entity = "&gt;";
        break;
      case '"':
        entity = "&quot;";
        break;
      case '\'':
        entity = "&#39;";
        break;
      default:
        continue;
    }
    html.append(text.substr(from, at - from));
    html.append(entity);
    from = at + 1;
  }
  html.append(text.substr(from));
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
  const std::array<bool, kFieldCount> held = FieldsHeld(catalogue);
  std::string html;
  html.reserve(4096 + catalogue.records.size() * 330);
  // Nothing but the page's own style and scripts, named by their hashes, may run or load.
  constexpr std::string_view kMarkScript = "document.documentElement.className = 'js';";
  const std::string style = "\n" + std::string(kCatalogueCss) + ColumnCss(held);
  const std::string script = "\n" + std::string(kCatalogueJs);
  html +=
      "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
      "<meta http-equiv=\"Content-Security-Policy\" content=\"default-src 'none'; style-src " +
      Sha256Source(style) + "; script-src " + Sha256Source(kMarkScript) + " " +
      Sha256Source(script) +
      "; base-uri 'none'; form-action 'none'\">\n"
      "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n"
      "<meta name=\"generator\" content=\"songbin-csv " SONGBIN_VERSION
      "\">\n"
      // With the script the table shows only the rows near the window: the whole table is
      // not laid out while the page loads.
      "<script>" +
      std::string(kMarkScript) + "</script>\n<title>";
  html += Escaped(name) + " \u2014 SONGBIN catalogue</title>\n<style>";
  html += style;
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
  std::vector<CatalogueGroup> styles = GroupBy(catalogue, Grouping::kStyle);
  const bool otherStyles = styles.size() > kChartTop;
  styles = Largest(std::move(styles), kChartTop);
  // A collection without values has no value to chart.
  const bool valued = std::any_of(catalogue.records.begin(), catalogue.records.end(),
                                  [](const CatalogueRecord& record) { return record.money != 0; });
  html += ChartFigure("chart wide", "styles", "style",
                      valued ? "Records and value by style" : "Records by style", "Style",
                      BarTable("styles", "Style", styles, otherStyles, valued, "records"), styles,
                      "The " + std::to_string(kChartTop) +
                          " styles with the most records, the rest as \u201cother\u201d" +
                          (valued ? "." : "; no record has a value."));
  std::vector<CatalogueGroup> decades = GroupBy(catalogue, Grouping::kDecade);
  // In time order, the records without a year last.
  std::stable_sort(decades.begin(), decades.end(), [](const auto& a, const auto& b) {
    if (a.blank != b.blank) return b.blank;
    return !a.blank && a.label < b.label;
  });
  html += ChartFigure("chart", "decades", "decade", "Records by decade", "Release Year",
                      BarTable("decades", "Decade", decades, false, false, "decade"), decades,
                      "Decades of the Release Year, in time order.");
  std::vector<CatalogueGroup> formats = GroupBy(catalogue, Grouping::kFormat);
  const bool otherFormats = formats.size() > kChartTop;
  formats = Largest(std::move(formats), kChartTop);
  html +=
      ChartFigure("chart", "formats", "format", "Records by format", "Format",
                  BarTable("formats", "Format", formats, otherFormats, false, "format"), formats,
                  "The " + std::to_string(kChartTop) +
                      " formats with the most records, the rest as \u201cother\u201d.");
  html += "</section>\n";

  html +=
      "<section class=\"records-section\" aria-labelledby=\"records-title\">"
      "<h2 id=\"records-title\">Records</h2>\n";
  std::vector<std::string> left;
  for (int field = 0; field < kFieldCount; ++field)
    if (!held[field]) left.push_back(FieldNames[field]);
  if (!left.empty() && !catalogue.records.empty())
    html += "<p class=\"note\" id=\"left-out\">Blank in every record, so left out of the table: " +
            Escaped(NamesAnd(left)) + ".</p>\n";
  html +=
      "<form id=\"search\" class=\"search\" role=\"search\" aria-label=\"Search the records\" "
      "hidden><div class=\"condition\"><label for=\"search-field\">Search</label>"
      "<select id=\"search-field\"><option value=\"any\">any field</option>";
  for (int field = 0; field < kValue; ++field) {
    if (!held[field]) continue;
    html += std::string("<option value=\"") + kFieldKeys[field] + "\">" +
            Escaped(FieldNames[field]) + "</option>";
    if (field == kReleaseYear) html += "<option value=\"decade\">Decade</option>";
  }
  html +=
      "</select><input id=\"search-text\" type=\"search\" aria-label=\"Text to find in any "
      "field\" placeholder=\"a text in the field, case does not matter\" autocomplete=\"off\" "
      "spellcheck=\"false\"></div></form>\n";
  html += "<p class=\"matches\" id=\"matches\" role=\"status\" data-found=\"" +
          std::to_string(summary.records) + "\" data-total=\"" + total + "\"><strong>" +
          CountText(summary.records) + "</strong>" +
          (summary.records == 1 ? " record" : " records") + " \u00b7 " + total + "</p>\n";
  html +=
      "<div class=\"table-wrap\"><table id=\"records\" class=\"records\">"
      "<caption class=\"visually-hidden\">The records of " +
      Escaped(name) +
      "; a column's header sorts by it.</caption>"
      "<colgroup><col class=\"n\">";
  static constexpr const char* kColumnClasses[kFieldCount] = {
      " class=\"t\"", "", " class=\"y\"", "", "", " class=\"v\""};
  for (int field = 0; field < kFieldCount; ++field)
    if (held[field]) html += std::string("<col") + kColumnClasses[field] + ">";
  html +=
      "</colgroup>\n<thead><tr>"
      "<th scope=\"col\" class=\"num\" data-field=\"record\" aria-sort=\"ascending\">Record</th>";
  for (int field = 0; field < kFieldCount; ++field)
    if (held[field])
      html += std::string("<th scope=\"col\" data-field=\"") + kFieldKeys[field] + "\"" +
              (field == kReleaseYear || field == kValue ? " class=\"num\"" : "") + ">" +
              Escaped(FieldNames[field]) + "</th>";
  html += "</tr></thead>\n<tbody class=\"all\">\n";
  for (const CatalogueRecord& record : catalogue.records) {
    const bool valued = !record.key[kValue].empty();
    html += "<tr";
    if (valued) {
      html += " data-m=\"";
      AppendNumber(html, record.money);
      html += '"';
    }
    if (record.year) {
      html += " data-y=\"";
      AppendNumber(html, *record.year);
      html += '"';
    }
    const std::string value = valued ? ValueShown(record) : std::string();
    // The Value as typed, where the table's form of it does not give it back.
    if (valued && !GivesBack(value, record.text[kValue])) {
      html += " data-v=\"";
      AppendHtmlEscaped(html, record.text[kValue]);
      html += "\"";
    }
    html += "><td>";
    AppendNumber(html, record.number);
    html += "</td>";
    for (int field = 0; field < kValue; ++field) {
      if (!held[field]) continue;
      html += "<td>";
      AppendHtmlEscaped(html, record.text[field]);
      html += "</td>";
    }
    if (held[kValue]) {
      html += "<td>";
      AppendHtmlEscaped(html, value);
      html += "</td>";
    }
    html += "</tr>\n";
  }
  html += "</tbody></table></div>\n</section>\n</main>\n";
  html += "<footer class=\"wrap\">Made by songbin-csv " SONGBIN_VERSION " from " + Escaped(name) +
          " on " + date + ". Values total as the SONGBIN record browser totals them.</footer>\n";
  html += "<script type=\"application/json\" id=\"upper-case\">" + UpperCaseJson() +
          "</script>\n<script>";
  html += script;
  html += "</script>\n</body>\n</html>\n";
  return html;
}

}  // namespace songbin::companion
