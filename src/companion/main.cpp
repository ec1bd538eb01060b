// songbin-csv: a SONGBIN collection in from a CSV file or a folder of music files, and out to a
// CSV file, without a terminal.
#include <CLI/CLI.hpp>
#include <cstdio>
#include <iostream>
#include <optional>
#include <string>

#include "companion/columns.h"
#include "companion/command_line.h"
#include "companion/export_records.h"
#include "companion/import_csv.h"
#include "companion/music_scan.h"
#include "companion/stats.h"
#include "datafile/data_file.h"

namespace {

// The command's row of the table, as a subcommand of `app`.
CLI::App* AddCommand(CLI::App& app, songbin::companion::Command command) {
  const songbin::companion::CommandInfo& info = songbin::companion::InfoOf(command);
  return app.add_subcommand(std::string(info.name), std::string(info.summary));
}

}  // namespace

// The options are bound by reference to locals that app.parse fills, so those locals have to be
// declared before the options and stay alive until the parse is over. Once it succeeds, one
// subcommand is known to be present, and the chain of parsed() tests at the end picks its handler,
// whose result is the exit status.
int main(int argc, char** argv) {
  const std::string defaultDataFile = std::string("Default ") + songbin::kDefaultDataFile + ".";
  using namespace songbin::companion;
  // An import may report thousands of changed fields: one write a line would cost more than the
  // import itself. Whatever is buffered goes out at the exit.
  // std::cerr writes through to stderr, and would flush it after each piece of a message.
  std::setvbuf(stderr, nullptr, _IOFBF, 1 << 16);
  std::cerr.unsetf(std::ios_base::unitbuf);
  // Asked before the parser is built, so that a wrong command gets this message and not the
  // parser's own.
  if (const std::optional<std::string> wrong = UnknownCommand(argc, argv)) {
    std::cerr << *wrong << '\n';
    return kUsageError;
  }
  CLI::App app{"Brings a music collection into a SONGBIN data file from CSV or music files.",
               "songbin-csv"};
  app.set_version_flag("--version", "songbin-csv " SONGBIN_VERSION);
  // Exactly one subcommand has to be given. The end of main relies on this: when export, stats and
  // scan are ruled out, it takes the command to be import without a test.
  app.require_subcommand(1);
  app.footer("See songbin-csv(1).");
  app.get_formatter()->column_width(26);

  ExportOptions exportOptions;
  // Kept as text until the parse is over, then turned into a format by FormatNamed. It stays empty
  // when --format is not given.
  std::string exportFormat;
  CLI::App* exportCommand = AddCommand(app, Command::kExport);
  exportCommand->add_option("-o,--output", exportOptions.outPath, "Writes into OUT, not stdout.")
      ->option_text("OUT");
  exportCommand
      ->add_option("--format", exportFormat, "csv, json or html (default: from OUT's name).")
      ->option_text("FORM")
      ->check(CLI::IsMember({"csv", "json", "html"}));
  exportCommand->add_flag("--no-lock", exportOptions.noLock,
                          "Writes OUT on a file system that cannot lock it.");
  exportCommand
      ->add_option("--wait", exportOptions.waitSeconds, "Waits up to SECONDS for OUT in use.")
      ->option_text("SECONDS")
      ->check(CLI::NonNegativeNumber);
  exportCommand->add_option("DATAFILE", exportOptions.dataPath, defaultDataFile)->option_text(" ");

  StatsOptions statsOptions;
  CLI::App* statsCommand = AddCommand(app, Command::kStats);
  // The validator runs before the option's function, so a name that GroupingNamed does not know is
  // refused there, and the function may dereference the result without a test. Drop the check and
  // an unknown name would dereference an empty optional.
  statsCommand
      ->add_option_function<std::string>(
          "--by", [&](const std::string& name) { statsOptions.by = *GroupingNamed(name); },
          "Groups by style (default), decade, format or artist.")
      ->option_text("GROUP")
      ->check(CLI::Validator(
          [](std::string& name) {
            // To the parser an empty string means the value is valid; other text is the error
            // shown.
            return GroupingNamed(name) ? std::string() : NotAGrouping(name);
          },
          ""));
  // Zero is refused, and so is a number above RecordCapacity.
  statsCommand->add_option("--top", statsOptions.top, "Shows the N largest groups (default 12).")
      ->option_text("N")
      ->check(CLI::Range(std::size_t{1}, std::size_t{songbin::RecordCapacity}));
  statsCommand->add_option("DATAFILE", statsOptions.dataPath, defaultDataFile)->option_text(" ");

  ImportOptions importOptions;
  std::string columnList;
  std::string delimiter;
  // Shared by import and scan, which both bind their flags to these two. That works because one
  // run parses only one of the subcommands.
  bool verbose = false;
  bool quiet = false;
  CLI::App* importCommand = AddCommand(app, Command::kImport);
  // The list is parsed here only to refuse a wrong one as a usage error, with the parser's text as
  // the message. The columns themselves are made by a second call after the parse.
  importCommand
      ->add_option("--columns", columnList, "The columns in order: \"Title,Artist,,Value\".")
      ->option_text("LIST")
      ->check(CLI::Validator(
          [](std::string& list) {
            std::string error;
            return ParseColumnList(list, error) ? std::string() : error;
          },
          ""));
  importCommand
      ->add_option("--wait", importOptions.waitSeconds, "Waits up to SECONDS for DATAFILE in use.")
      ->option_text("SECONDS")
      ->check(CLI::NonNegativeNumber);
  importCommand->add_flag("--no-lock", importOptions.noLock,
                          "Writes DATAFILE on a file system that cannot lock it.");
  importCommand->add_flag("--header", importOptions.header,
                          "With --columns: the first row names columns.");
  importCommand->add_option("--skip", importOptions.skipRows, "Leaves out the first N rows.")
      ->option_text("N")
      ->check(CLI::NonNegativeNumber);
  // Checked with the same DelimiterOf that converts the text after the parse, so what passes here
  // is sure to convert there.
  importCommand
      ->add_option("--delimiter", delimiter, "The separator: , ; | or tab (default: found).")
      ->option_text("C")
      ->check(CLI::Validator(
          [](std::string& text) {
            return DelimiterOf(text) ? std::string() : "a separator is one character, or tab";
          },
          ""));
  importCommand->add_option("--encoding", importOptions.encoding, "Reads the CSV as NAME (iconv).")
      ->option_text("NAME");
  importCommand->add_flag("--skip-existing", importOptions.skipExisting,
                          "Leaves out rows already in DATAFILE.");
  importCommand->add_flag("--dry-run", importOptions.dryRun, "Reports, and writes nothing.");
  importCommand->add_flag("--skip-bad", importOptions.skipBad, "Imports the good rows only.");
  importCommand->add_flag("--verbose", verbose, "Reports every change on its line.");
  importCommand->add_flag("--quiet", quiet, "Reports only errors and the summary.");
  // Positionals are filled in the order they are added, so CSV has to come before DATAFILE: with
  // one argument it is the CSV file, and dataPath keeps its default.
  importCommand->add_option("CSV", importOptions.csvPath, "The CSV file (- for stdin).")
      ->required()
      ->option_text(" ");
  importCommand->add_option("DATAFILE", importOptions.dataPath, defaultDataFile)->option_text(" ");

  ScanOptions scanOptions;
  CLI::App* scanCommand = AddCommand(app, Command::kScan);
  scanCommand
      ->add_option("--wait", scanOptions.batch.waitSeconds,
                   "Waits up to SECONDS for DATAFILE in use.")
      ->option_text("SECONDS")
      ->check(CLI::NonNegativeNumber);
  scanCommand->add_flag("--no-lock", scanOptions.batch.noLock,
                        "Writes DATAFILE on a file system that cannot lock it.");
  scanCommand->add_flag("--skip-existing", scanOptions.batch.skipExisting,
                        "Leaves out albums already in DATAFILE.");
  scanCommand->add_flag("--dry-run", scanOptions.batch.dryRun, "Reports, and writes nothing.");
  scanCommand->add_flag("--skip-bad", scanOptions.batch.skipBad, "Adds the good albums only.");
  scanCommand->add_flag("--verbose", verbose, "Reports every change and file on its line.");
  scanCommand->add_flag("--quiet", quiet, "Reports only errors and the summary.");
  scanCommand->add_option("DIR", scanOptions.folder, "The folder of music files.")
      ->required()
      ->option_text(" ");
  // Optional, after the required DIR; left out, dataPath keeps the value it was constructed with.
  scanCommand->add_option("DATAFILE", scanOptions.batch.dataPath, defaultDataFile)
      ->option_text(" ");

  try {
    app.parse(argc, argv);
    // Thrown inside the try block so that the clash is reported and ends with kUsageError like the
    // parser's own errors. It is tested here once for both import and scan.
    if (verbose && quiet) throw CLI::ValidationError("--verbose and --quiet exclude each other");
  } catch (const CLI::ParseError& e) {
    // --help and --version also arrive as exceptions, with exit code 0. The parser's exit prints
    // their text and returns 0, so they must be told apart before the usage message is made.
    if (e.get_exit_code() == 0) return app.exit(e);
    // Only these two classes are named to UsageMessage; other errors pass an empty kind and are
    // told by their text alone.
    const char* kind = dynamic_cast<const CLI::ExtrasError*>(&e)     ? "ExtrasError"
                       : dynamic_cast<const CLI::RequiredError*>(&e) ? "RequiredError"
                                                                     : "";
    std::cerr << UsageMessage(kind, e.what()) << '\n';
    return kUsageError;
  }

  if (exportCommand->parsed()) {
    exportOptions.format = FormatNamed(exportFormat);
    return ExportRecords(exportOptions, std::cout, std::cerr);
  }
  if (statsCommand->parsed())
    return ShowStats(statsOptions, LookOfStandardOutput(), std::cout, std::cerr);
  // At most one of the two flags is set by now, so the order of these tests does not matter.
  const Verbosity verbosity = verbose ? Verbosity::kVerbose
                              : quiet ? Verbosity::kQuiet
                                      : Verbosity::kNormal;
  if (scanCommand->parsed()) {
    scanOptions.batch.verbosity = verbosity;
    scanOptions.progress = StandardErrorIsTerminal(scanOptions.width);
    return ScanMusic(scanOptions, std::cerr);
  }
  // Only import gets this far. Without a list, columns stays unset, and the import takes its
  // columns from the header row.
  if (!columnList.empty()) {
    std::string error;
    // The validator has already accepted this list, so the error text is not looked at again.
    importOptions.columns = ParseColumnList(columnList, error);
  }
  // Without --delimiter the field keeps its 0, which has the import find the separator from a
  // "sep=" line or from the first lines.
  if (!delimiter.empty()) importOptions.delimiter = *DelimiterOf(delimiter);
  importOptions.verbosity = verbosity;
  return ImportCsv(importOptions, std::cerr);
}
