#pragma once
// The collection as a whole: its records read for a look at all of them, and the figures of it
// that the export, the web page and the statistics show (and any screen may): the summary, the
// groups by style, decade, format or artist, and the texts of counts and money.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "datafile/data_file.h"

namespace songbin {

struct CatalogueRecord {
  std::int32_t number = 0;                    // its place in the file, from 1
  std::array<std::string, kFieldCount> text;  // each field as UTF-8, without trailing blanks
  // Each field as the search compares it: the stored bytes without blanks at either end,
  // upper-cased as the program upper-cases. Records group by these.
  std::array<std::string, kFieldCount> key;
  std::int64_t money = 0;   // the Value in ten-thousandths, as the running total adds it
  std::optional<int> year;  // the first four-digit year (1000 to 2999) in the Release Year
};

// The records that are not removed, in the order of the file.
struct Catalogue {
  std::string dataPath;
  std::vector<CatalogueRecord> records;
};

// The records 1 to `count` of the open data file that are not removed, read as the program reads
// them (a short last record is filled with zero bytes, which are not shown).
std::vector<CatalogueRecord> ReadCollection(std::int32_t count);

// A field as the search compares it: the stored bytes without blanks at either end (and, in a
// short last record, without the zero bytes that fill it), upper-cased as the program upper-cases.
std::string FieldKey(std::string_view bytes, bool readShort);
// The first four-digit year (1000 to 2999) in a text.
std::optional<int> YearIn(std::string_view text);

struct CatalogueSummary {
  std::int32_t records = 0;
  std::int64_t money = 0;  // the running total at the end of a search that matches every record
  std::int32_t artists = 0, styles = 0, formats = 0;  // different texts that are not blank
  std::optional<int> firstYear, lastYear;
};
CatalogueSummary Summarise(const Catalogue& catalogue);

enum class Grouping { kStyle, kDecade, kFormat, kArtist };

struct CatalogueGroup {
  std::string label;  // the text as first seen, "1960s", or "(none)" for a blank field
  std::int32_t records = 0;
  std::int64_t money = 0;
  bool blank = false;  // the records whose field is blank (for decades: that have no year)
};

// The groups of records by the field's text (without regard to case or blanks at the ends), or
// by the decade of the year; the most records first, then the most money, then by label.
std::vector<CatalogueGroup> GroupBy(const Catalogue& catalogue, Grouping grouping);
// The first `top` groups, and the rest, when there is any, as one group labelled "other".
std::vector<CatalogueGroup> Largest(std::vector<CatalogueGroup> groups, std::size_t top);

// A count with thousands separators: 32,000.
std::string CountText(std::int64_t count);

// The money form the record browser shows, without its leading blanks: "$1,234.50".
std::string MoneyShown(std::int64_t tenThousandths);

}  // namespace songbin
