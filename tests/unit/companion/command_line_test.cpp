// songbin-csv's usage messages name what is wrong.
#include "companion/command_line.h"

#include <gtest/gtest.h>

namespace songbin::companion {
namespace {

TEST(CommandLine, AWrongFirstArgumentIsNamedWithTheNearestCommand) {
  // No message means there is nothing to complain of: a known command, an option such as --help,
  // or no argument at all. A near miss, with a letter dropped or two swapped, gets one suggestion;
  // "frob" is near none of the commands, so all four are listed. An unknown option has a wording
  // of its own.
  const struct {
    std::vector<const char*> args;
    std::optional<std::string> message;
  } cases[] = {
      {{"songbin-csv", "import", "x.csv"}, std::nullopt},
      {{"songbin-csv", "--help"}, std::nullopt},
      {{"songbin-csv"}, std::nullopt},
      {{"songbin-csv", "imprt", "x.csv"},
       "songbin-csv: unknown command \"imprt\" (did you mean \"import\"?); see songbin-csv --help"},
      {{"songbin-csv", "exprot"},
       "songbin-csv: unknown command \"exprot\" (did you mean \"export\"?); see songbin-csv "
       "--help"},
      {{"songbin-csv", "frob"},
       "songbin-csv: unknown command \"frob\" (the commands are import, scan, export and stats); "
       "see songbin-csv --help"},
      {{"songbin-csv", "stat"},
       "songbin-csv: unknown command \"stat\" (did you mean \"stats\"?); see songbin-csv --help"},
      {{"songbin-csv", "--bogus"},
       "songbin-csv: unknown option \"--bogus\" (a command comes first: import, scan, export "
       "or stats); see songbin-csv --help"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(UnknownCommand(static_cast<int>(c.args.size()), c.args.data()), c.message)
        << c.args.size();
}

TEST(CommandLine, ParserFailuresSayWhatIsWrong) {
  // UsageMessage goes by the kind of failure and picks the argument out of the parser's sentence.
  // A leading dash makes it an unknown option; of several arguments, only the first is named.
  EXPECT_EQ(UsageMessage("ExtrasError", "The following argument was not expected: --bogus"),
            "songbin-csv: unknown option \"--bogus\"; see songbin-csv --help");
  EXPECT_EQ(UsageMessage("ExtrasError", "The following arguments were not expected: b c"),
            "songbin-csv: unexpected argument \"b\"; see songbin-csv --help");
  EXPECT_EQ(UsageMessage("RequiredError", "A subcommand is required"),
            "songbin-csv: a command is required: import, scan, export or stats; see songbin-csv "
            "--help");
  // A separator is the word "tab" or a single character; two characters that are not a known word
  // give no value.
  EXPECT_EQ(DelimiterOf("tab"), '\t');
  EXPECT_EQ(DelimiterOf(";"), ';');
  EXPECT_EQ(DelimiterOf("ab"), std::nullopt);
}

}  // namespace
}  // namespace songbin::companion
