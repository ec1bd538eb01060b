#pragma once
// songbin-csv stats: the collection's figures in the terminal. A summary of the whole collection,
// then a table of one grouping with the records, the value and a bar for each group, fitted to
// the terminal's width.
#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>

#include "companion/catalogue.h"
#include "datafile/data_file.h"

namespace songbin::companion {

inline constexpr std::size_t kDefaultTop = 12;

// The grouping --by names: "style", "decade", "format" or "artist", without regard to case.
std::optional<Grouping> GroupingNamed(std::string_view name);
// What --by says of a name that is none of them.
std::string NotAGrouping(std::string_view name);

struct StatsOptions {
  std::string dataPath = kDefaultDataFile;
  Grouping by = Grouping::kStyle;
  std::size_t top = kDefaultTop;  // the largest groups shown; the rest are one group, "other"
};

// How the output may be drawn: its width in columns, and whether the locale takes UTF-8 (block
// characters in eighths and "…") or only ASCII ("#" and "...").
struct TerminalLook {
  int width = 80;
  bool utf8 = true;
};

// The summary lines and the table, each line ending in a line feed. Nothing of the data file's
// text reaches it as a control character.
std::string StatsText(const Catalogue& catalogue, const StatsOptions& options,
                      const TerminalLook& look);

// Loads the data file under the store lock and writes its figures to `out`. Returns the exit
// status: 0, or 1 after a failure reported on `err` in one line.
int ShowStats(const StatsOptions& options, const TerminalLook& look, std::ostream& out,
              std::ostream& err);

// The look of standard output: its width from COLUMNS, else the terminal's, else 80; UTF-8 as
// the locale says.
TerminalLook LookOfStandardOutput();

// The pieces, each on its own:

// A bar for `count` out of `largest`, where `largest` fills `room` cells: whole blocks, then the
// eighth of a block nearest the rest (ASCII: "#" a cell). A count above 0 shows at least the
// smallest mark.
std::string Bar(std::int32_t count, std::int32_t largest, int room, bool utf8);

// `label` (UTF-8) in exactly `width` columns: padded with blanks, or cut with "…" ("..."
// without UTF-8). Each character is one column: control characters, bytes that are not UTF-8,
// characters code page 437 cannot show and, without UTF-8, everything outside ASCII become "?".
std::string FittedLabel(std::string_view label, int width, bool utf8);

// The output's width: COLUMNS when it is a whole number from 1 (above 1000 taken as 1000), else
// the terminal's columns when known (above 0), else 80.
int OutputWidth(const char* columns, int terminalColumns);

// Whether a locale's character set (nl_langinfo(CODESET), or the part of a locale name after its
// ".") is UTF-8: "UTF-8", "utf8" and the like.
bool IsUtf8Codeset(std::string_view codeset);
// Whether the locale the environment names takes UTF-8, from the first of LC_ALL, LC_CTYPE and
// LANG that is set and not empty (for a locale the system does not have).
bool Utf8FromEnvironment(const char* lcAll, const char* lcCtype, const char* lang);

}  // namespace songbin::companion
