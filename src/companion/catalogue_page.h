#pragma once
// The catalogue as one web page that opens from disk with nothing beside it: the data file's
// name and the date, a summary, charts drawn as inline SVG, and the table of records, which a
// script sorts by any column and searches as the program searches. Without the script everything
// but sorting and searching is there. Every text from the data file is escaped.
#include <ctime>
#include <string>
#include <string_view>

#include "companion/catalogue.h"

namespace songbin::companion {

// The date a page gives, and whether it is read as UTC rather than local time.
struct PageDate {
  std::time_t when = 0;
  bool utc = false;
};
// Now, local time; or SOURCE_DATE_EPOCH's date in UTC when it is set, so that a page made again
// from the same file is the same byte for byte.
PageDate PageDateNow();

// The page for `catalogue`, dated `date`.
std::string CataloguePage(const Catalogue& catalogue, PageDate date);

// Text for HTML content and attribute values: & < > " ' as character references.
void AppendHtmlEscaped(std::string& html, std::string_view text);

}  // namespace songbin::companion
