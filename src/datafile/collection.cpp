// The collection's records and its figures.
#include "datafile/collection.h"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

#include "datafile/record_csv.h"
#include "text/codepage.h"
#include "text/numbers.h"

namespace songbin {

namespace {

// Reads the records that are not removed into memory, each field both as text to show and as a key
// to compare, and works out the figures from those copies. ReadCollection goes through the data
// file layer's shared RecordBuffer and needs the data file open; Summarise, GroupBy and Largest
// work on what they are given and read no file. Largest expects its groups already in order, as
// GroupBy returns them.
bool IsDigit(char ch) {
  return ch >= '0' && ch <= '9';
}

}  // namespace

std::vector<CatalogueRecord> ReadCollection(std::int32_t count) {
  std::vector<CatalogueRecord> records;
  records.reserve(static_cast<std::size_t>(std::max(count, 0)));
  for (std::int32_t n = 1; n <= count; ++n) {
    ReadRecord(n);
    if (IsEmptyRecord()) continue;
    // Asked before the next read can change the answer; zero bytes count as blanks in a key only
    // when the record was read short.
    const bool readShort = AtEndOfData();
    CatalogueRecord& record = records.emplace_back();
    record.number = n;
    for (int field = 0; field < kFieldCount; ++field) {
      const std::string bytes = RecordBuffer.FieldText(field);
      record.text[field] = FieldToUtf8(bytes, readShort);
      record.key[field] = FieldKey(bytes, readShort);
    }
    record.money = MoneyUnits(RecordBuffer.FieldText(kValue));
    record.year = YearIn(record.key[kReleaseYear]);
  }
  return records;
}

// The blanks are looked at a byte at a time: a search for the first byte outside a set of two
// costs a call a byte, and most fields end in dozens of blanks.
std::string FieldKey(std::string_view bytes, bool readShort) {
  const auto blank = [readShort](char ch) { return ch == ' ' || (readShort && ch == '\0'); };
  std::size_t first = 0;
  // The second loop stops at first, so a field of blanks alone gives an empty key.
  std::size_t end = bytes.size();
  while (first < end && blank(bytes[first])) ++first;
  while (end > first && blank(bytes[end - 1])) --end;
  return UpperCase(bytes.substr(first, end - first));
}

std::optional<int> YearIn(std::string_view text) {
  for (std::size_t i = 0; i < text.size();) {
    if (!IsDigit(text[i])) {
      ++i;
      continue;
    }
    std::size_t end = i;
    while (end < text.size() && IsDigit(text[end])) ++end;
    // Only a run of exactly four digits counts: "05/1997" gives 1997, "19975" is passed over
    // whole, and "0999" fails on its first digit.
    if (end - i == 4 && (text[i] == '1' || text[i] == '2'))
      return std::stoi(std::string(text.substr(i, 4)));
    i = end;
  }
  return std::nullopt;
}

CatalogueSummary Summarise(const Catalogue& catalogue) {
  CatalogueSummary summary;
  std::unordered_set<std::string_view> artists, styles, formats;
  for (const CatalogueRecord& record : catalogue.records) {
    ++summary.records;
    summary.money = AddMoney(summary.money, record.money);
    if (!record.key[kArtist].empty()) artists.insert(record.key[kArtist]);
    if (!record.key[kStyle].empty()) styles.insert(record.key[kStyle]);
    if (!record.key[kFormat].empty()) formats.insert(record.key[kFormat]);
    if (record.year) {
      // The first year met sets both ends, since value_or falls back to it; when no record has a
      // year, both stay unset.
      summary.firstYear = std::min(summary.firstYear.value_or(*record.year), *record.year);
      summary.lastYear = std::max(summary.lastYear.value_or(*record.year), *record.year);
    }
  }
  summary.artists = static_cast<std::int32_t>(artists.size());
  summary.styles = static_cast<std::int32_t>(styles.size());
  summary.formats = static_cast<std::int32_t>(formats.size());
  return summary;
}

std::vector<CatalogueGroup> GroupBy(const Catalogue& catalogue, Grouping grouping) {
  const int field = grouping == Grouping::kStyle    ? kStyle
                    : grouping == Grouping::kFormat ? kFormat
                    : grouping == Grouping::kArtist ? kArtist
                                                    : kReleaseYear;
  std::vector<CatalogueGroup> groups;
  // A group found by its field's key (the record's own text, not a copy) or by its decade (-1:
  // no year); its label made once, when it is first met.
  std::unordered_map<std::string_view, std::size_t> byKey;
  std::unordered_map<int, std::size_t> byDecade;
  for (const CatalogueRecord& record : catalogue.records) {
    std::size_t at = 0;
    if (grouping == Grouping::kDecade) {
      // 1967 / 10 * 10 is 1960 in whole numbers, labelled "1960s"; years start at 1000, so -1
      // cannot meet a real decade.
      const int decade = record.year ? *record.year / 10 * 10 : -1;
      // The size is the index the new group will get; for a decade already known, try_emplace
      // leaves the old index in place.
      const auto [found, added] = byDecade.try_emplace(decade, groups.size());
      if (added)
        groups.push_back(
            {decade < 0 ? "(no year)" : std::to_string(decade) + "s", 0, 0, decade < 0});
      at = found->second;
    } else {
      const std::string& key = record.key[field];
      const auto [found, added] = byKey.try_emplace(key, groups.size());
      if (added) {
        const std::string& text = record.text[field];
        // An empty key never gets to substr, which would throw if the search found nothing but
        // blanks.
        groups.push_back(
            {key.empty() ? "(none)" : text.substr(text.find_first_not_of(' ')), 0, 0, key.empty()});
      }
      at = found->second;
    }
    // Taken after the push_back, which may move the groups and would leave an earlier reference
    // dangling.
    CatalogueGroup& group = groups[at];
    ++group.records;
    group.money = AddMoney(group.money, record.money);
  }
  std::stable_sort(groups.begin(), groups.end(), [](const auto& a, const auto& b) {
    if (a.records != b.records) return a.records > b.records;
    if (a.money != b.money) return a.money > b.money;
    return a.label < b.label;
  });
  return groups;
}

std::vector<CatalogueGroup> Largest(std::vector<CatalogueGroup> groups, std::size_t top) {
  if (groups.size() <= top) return groups;
  CatalogueGroup other{"other", 0, 0, false};
  // Added up before resize drops them: 10 groups with a top of 8 come back as 9, the last being
  // the sum of two.
  for (std::size_t i = top; i < groups.size(); ++i) {
    other.records += groups[i].records;
    other.money = AddMoney(other.money, groups[i].money);
  }
  groups.resize(top);
  groups.push_back(other);
  return groups;
}

std::string CountText(std::int64_t count) {
  const std::string digits = std::to_string(count < 0 ? -count : count);
  std::string text = count < 0 ? "-" : "";
  for (std::size_t i = 0; i < digits.size(); ++i) {
    // A comma goes in where the digits left are a multiple of three: in 32000 at i = 2, with 3
    // left, for "32,000". The test on i keeps 100 from starting with one.
    if (i > 0 && (digits.size() - i) % 3 == 0) text += ',';
    text += digits[i];
  }
  return text;
}

std::string MoneyShown(std::int64_t tenThousandths) {
  std::string text = MoneyTextOfUnits(tenThousandths);
  text.erase(0, std::min(text.find_first_not_of(' '), text.size()));
  return text;
}

}  // namespace songbin
