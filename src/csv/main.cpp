// songbin-csv: a SONGBIN collection in from a CSV file and out to one, without a terminal.
#include <CLI/CLI.hpp>
#include <cstdio>
#include <iostream>
#include <optional>
#include <string>

#include "csv/columns.h"
#include "csv/export_csv.h"
#include "csv/import_csv.h"

namespace {

// Turns the command line into one call of ExportCsv or ImportCsv and hands its result back as the
// exit status. The options are bound to the fields of two structs before the parse fills them, so
// a field whose option is not given keeps its default. Exactly one subcommand is required, so when
// export was not the one parsed, import was. A command line that cannot be parsed gives status 2,
// apart from the 1 of an import that failed.
constexpr int kUsageError = 2;

}  // namespace

int main(int argc, char** argv) {
  using namespace songbin::csv;
  // An import may report thousands of changed fields: one write a line would cost more than the
  // import itself. Whatever is buffered goes out at the exit.
  std::setvbuf(stderr, nullptr, _IOFBF, 1 << 16);
  CLI::App app{"Brings a music collection into a SONGBIN data file from a CSV file, and out again.",
               "songbin-csv"};
  app.set_version_flag("--version", "songbin-csv " SONGBIN_VERSION);
  app.require_subcommand(1);
  app.footer("See songbin-csv(1).");

  ExportOptions exportOptions;
  CLI::App* exportCommand = app.add_subcommand(
      "export", "Writes every record of DATAFILE that is not empty as CSV in UTF-8.");
  exportCommand
      ->add_option("-o,--output", exportOptions.outPath,
                   "Writes the CSV into OUT instead of standard output.")
      ->option_text("OUT");
  exportCommand
      ->add_option("--wait", exportOptions.waitSeconds,
                   "Waits up to SECONDS for an output file that another program is writing.")
      ->option_text("SECONDS")
      ->check(CLI::NonNegativeNumber);
  exportCommand
      ->add_option("DATAFILE", exportOptions.dataPath, "The data file (default MUSIC1.DAT).")
      ->option_text(" ");

  ImportOptions importOptions;
  // Kept as text while parsing; it becomes a ColumnMap only after the parse.
  std::string columnList;
  CLI::App* importCommand =
      app.add_subcommand("import",
                         "Adds the rows of CSV to DATAFILE (created when missing), into free slots "
                         "first, then at the end. Nothing is written when a row is bad.");
  importCommand
      ->add_option("--columns", columnList,
                   "The columns of a CSV file without a header row, in order, an empty entry "
                   "skipping one: \"Title,Artist,Release Year,,,,Style\".")
      ->option_text("LIST")
      ->check(CLI::Validator(
          [](std::string& list) {
            // CLI11 takes an empty string as acceptance and anything else as the message to show,
            // so a bad list is refused as a usage error before the import opens a file.
            std::string error;
            return ParseColumnList(list, error) ? std::string() : error;
          },
          ""));
  importCommand
      ->add_option("--wait", importOptions.waitSeconds,
                   "Waits up to SECONDS while SONGBIN or another songbin-csv has DATAFILE in use "
                   "(without it, the import is refused at once).")
      ->option_text("SECONDS")
      ->check(CLI::NonNegativeNumber);
  importCommand->add_flag("--dry-run", importOptions.dryRun, "Reports, and writes nothing.");
  importCommand->add_flag("--skip-bad", importOptions.skipBad,
                          "Imports the good rows and lists the bad ones.");
  importCommand->add_option("CSV", importOptions.csvPath, "The CSV file (- for standard input).")
      ->required()
      ->option_text(" ");
  importCommand
      ->add_option("DATAFILE", importOptions.dataPath, "The data file (default MUSIC1.DAT).")
      ->option_text(" ");

  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    // --help and --version arrive as a ParseError too, with an exit code of 0; any other code
    // CLI11 gives becomes 2.
    return app.exit(e) == 0 ? 0 : kUsageError;
  }

  if (exportCommand->parsed()) return ExportCsv(exportOptions, std::cout, std::cerr);
  // Without a list, columns stays unset and the first CSV row has to name the columns. A list that
  // is there has passed the check above, so error is not looked at again.
  if (!columnList.empty()) {
    std::string error;
    importOptions.columns = ParseColumnList(columnList, error);
  }
  return ImportCsv(importOptions, std::cerr);
}
