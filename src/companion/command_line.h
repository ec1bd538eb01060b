#pragma once
// songbin-csv's command line: the messages that say what is wrong with one.
#include <optional>
#include <string>
#include <string_view>

namespace songbin::companion {

inline constexpr int kUsageError = 2;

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
