#pragma once
// songbin-csv's command line: the messages that say what is wrong with one.
#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace songbin::companion {

inline constexpr int kUsageError = 2;

// songbin-csv's commands: the one table that names them. The messages list them in its order
// ("import, scan, export or stats"); --help lists them in the order main adds them.
enum class Command { kImport, kScan, kExport, kStats };

struct CommandInfo {
  Command command;
  std::string_view name;     // as typed: "import"
  std::string_view summary;  // the line --help shows beside it
};

inline constexpr std::array<CommandInfo, 4> kCommands = {{
    {Command::kImport, "import", "Adds the rows of a CSV file to a data file."},
    {Command::kScan, "scan", "Adds a record per album of a folder's music files."},
    {Command::kExport, "export", "Writes the records as CSV, JSON or a web page."},
    {Command::kStats, "stats", "Shows a data file's figures: a summary and a table."},
}};

// The table's row for `command`.
const CommandInfo& InfoOf(Command command);

// A first argument that is not a command: "songbin-csv: unknown command "imprt" (did you mean
// "import"?)", or an option other than --help and --version before the command. Nothing when the
// command is known.
std::optional<std::string> UnknownCommand(int argc, const char* const* argv);

// The message for a parse failure, from the parser's kind of failure and its text: an unknown
// option named as that, a missing command, and the rest, each beginning "songbin-csv: ".
std::string UsageMessage(std::string_view kind, std::string_view text);

// "," ";" "|" or any one character as itself; "tab" or "\t" as a tab.
std::optional<char> DelimiterOf(std::string_view text);

}  // namespace songbin::companion
