// songbin-csv's usage messages.
#include "companion/command_line.h"

#include <algorithm>
#include <array>
#include <vector>

namespace songbin::companion {

namespace {

// "import, scan, export or stats", with `last` before the last name.
std::string CommandList(std::string_view last) {
  std::string list;
  for (std::size_t i = 0; i < kCommands.size(); ++i) {
    // The joining word replaces the comma before the last name, where i + 1 equals the table's
    // size: with four commands that is i = 3 alone.
    if (i > 0) list += i + 1 == kCommands.size() ? " " + std::string(last) + " " : ", ";
    list += kCommands[i].name;
  }
  return list;
}

// The Levenshtein distance: the fewest characters inserted, deleted or replaced to turn `a` into
// `b`. One row is kept and overwritten: after pass i, row[j] is the distance from the first i
// characters of `a` to the first j of `b`. "imprt" and "import" are 1 apart.
std::size_t Distance(std::string_view a, std::string_view b) {
  std::vector<std::size_t> row(b.size() + 1);
  for (std::size_t j = 0; j <= b.size(); ++j) row[j] = j;
  for (std::size_t i = 1; i <= a.size(); ++i) {
    std::size_t diagonal = row[0];
    row[0] = i;
    for (std::size_t j = 1; j <= b.size(); ++j) {
      // The old row[j] is saved before it is overwritten, as the next column needs it for its
      // diagonal.
      const std::size_t above = row[j];
      row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
      diagonal = above;
    }
  }
  return row[b.size()];
}

}  // namespace

const CommandInfo& InfoOf(Command command) {
  for (const CommandInfo& info : kCommands)
    if (info.command == command) return info;
  return kCommands.front();  // every command has its row
}

std::optional<std::string> UnknownCommand(int argc, const char* const* argv) {
  if (argc < 2) return std::nullopt;
  const std::string_view first = argv[1];
  if (first == "-h" || first == "--help" || first == "--version") return std::nullopt;
  if (!first.empty() && first[0] == '-')
    return "songbin-csv: unknown option \"" + std::string(first) +
           "\" (a command comes first: " + CommandList("or") + "); see songbin-csv --help";
  if (first.empty()) return std::nullopt;
  std::string_view nearest;
  std::size_t best = 3;  // no suggestion for a word that is nothing like a command
  for (const CommandInfo& command : kCommands) {
    if (command.name == first) return std::nullopt;
    const std::size_t distance = Distance(first, command.name);
    // The strict test lets only distances of 1 and 2 make a suggestion, and on a tie the earlier
    // row of kCommands stays.
    if (distance < best) best = distance, nearest = command.name;
  }
  std::string message = "songbin-csv: unknown command \"" + std::string(first) + "\"";
  message += nearest.empty() ? " (the commands are " + CommandList("and") + ")"
                             : " (did you mean \"" + std::string(nearest) + "\"?)";
  return message + "; see songbin-csv --help";
}

std::string UsageMessage(std::string_view kind, std::string_view text) {
  std::string message = "songbin-csv: ";
  const std::size_t colon = text.find(": ");
  // The arguments are looked for after the first ": ". Only the first of them is named, and a
  // leading "-" decides whether it is called an option.
  if (kind == "ExtrasError" && colon != std::string_view::npos) {
    const std::string_view extras = text.substr(colon + 2);
    const std::string_view first = extras.substr(0, extras.find(' '));
    message +=
        (!first.empty() && first[0] == '-' ? "unknown option \"" : "unexpected argument \"") +
        std::string(first) + "\"";
  } else if (kind == "RequiredError" && text.find("subcommand") != std::string_view::npos) {
    message += "a command is required: " + CommandList("or");
  } else {
    std::string what(text);
    // Only a capital followed by a small letter is lowered, so "The" becomes "the" while "CSV"
    // stays.
    if (!what.empty() && what[0] >= 'A' && what[0] <= 'Z' && what.size() > 1 && what[1] >= 'a' &&
        what[1] <= 'z')
      what[0] = static_cast<char>(what[0] - 'A' + 'a');
    message += what;
  }
  return message + "; see songbin-csv --help";
}

std::optional<char> DelimiterOf(std::string_view text) {
  if (text == "tab" || text == "\\t" || text == "\t") return '\t';
  // A quote and the line ends are refused because the reader gives them a meaning of their own. A
  // character of several bytes in UTF-8 fails the size test.
  if (text.size() == 1 && text[0] != '"' && text[0] != '\n' && text[0] != '\r') return text[0];
  return std::nullopt;
}

}  // namespace songbin::companion
