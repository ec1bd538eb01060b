#pragma once
// The catalogue as one web page that opens from disk with nothing beside it: the data file's
// name and the date, a summary, charts drawn as inline SVG, and the table of records, which a
// script sorts by any column and searches as the program searches. Without the script everything
// but sorting and searching is there. Every text from the data file is escaped.
#include <ctime>
#include <string>
#include <string_view>

#include "csv/catalogue.h"

namespace songbin::csv {

// The page for `catalogue`, dated by `when` (local time; UTC when SOURCE_DATE_EPOCH is set, as
// for a reproducible build).
std::string CataloguePage(const Catalogue& catalogue, std::time_t when);

// Text for HTML content and attribute values: & < > " ' as character references.
void AppendHtmlEscaped(std::string& html, std::string_view text);

}  // namespace songbin::csv
