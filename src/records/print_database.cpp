#include "records/print_database.h"

#include <cstdint>
#include <initializer_list>
#include <string>
#include <utility>

#include "datafile/data_file.h"
#include "platform/basic.h"
#include "records/print_lines.h"
#include "records/records_state.h"
#include "text/numbers.h"
#include "ui/choice_dialog.h"
#include "ui/error_recovery.h"

namespace songbin {

namespace {

constexpr int kRecordsPerPage = 7;
constexpr int kHeaderBlankLines = 6;  // after the title line on every page but the first

const RecoveryRule kReportRecovery[] = {
    {kPrinterCodes, "Printer error, Please Check", kBrightWhite},
    {{codes::kInputPastEnd}, "Error! File Corrupted", kYellow},
    {{codes::kBadFileName}, "Error! Bad File mode ", kYellow},
};

// What the report has printed so far.
struct Tally {
  std::int16_t printed = 0;
  int onPage = 0;
  float total = 0;  // kept in single precision after every addition
};

void ShowIntroduction() {
  ViewPrint(5, 23);
  Color(kBrightWhite, kBlue);
  PrintLine();
  PrintLine("This option sends the contents of " + CurrentFileName + " to your printer.");
  ViewPrintAll();
}

// A Yes/No question on cyan, lines given by number; returns the answer.
const std::string& Ask(std::initializer_list<std::pair<int, const char*>> lines, int bottom,
                       PcColour textColour) {
  ClearDialogLines();
  for (const auto& [index, text] : lines) DialogLines[index] = text;
  ChoiceDialog(DialogLines, {.bottom = bottom, .text = textColour, .buttons = kDialogYesNo});
  return DialogAnswer;
}

bool PrinterReady() {
  return Ask({{2, "Choose [Y]es if printer is ready"}, {3, "Or [N]o to cancel"}}, 14, kYellow) ==
         "Y";
}

// Asked after every full page; false when the user cancels the rest of the report.
bool NextPageWanted() {
  return Ask({{1, "After page is done"},
              {2, "Choose [Y]es for next page"},
              {3, "and insert new page,"},
              {4, "or [N]o to cancel printing"}},
             15, kBrightWhite) != "N";
}

void PrintFirstPageHeader() {
  PrinterPort& printer = M().printer;
  printer.PrintLine(TitleLine(DatabaseTitle));
  printer.PrintLine();
  printer.PrintLine(" Date printed:  " + M().clock.DateText());
  printer.PrintLine(" Filename    :  " + CurrentFileName);
  printer.PrintLine();
  printer.PrintLine(" Data-Base contents:");
  printer.PrintLine();
}

void PrintNextPageHeader() {
  M().printer.PrintLine(TitleLine(DatabaseTitle));
  for (int i = 0; i < kHeaderBlankLines; ++i) M().printer.PrintLine();
}

// The record in RecordBuffer, counted and totalled; its lines are made in one buffer.
void PrintRecord(Tally& tally, std::string& line) {
  ++tally.printed;
  ++tally.onPage;
  tally.total = ToSingle(tally.total + RecordValue(RecordBuffer.FieldTrimmed(kValue)));
  for (int field = 0; field < kFieldCount; ++field) {
    line.clear();
    AppendFieldLine(line, FieldNames[field], RecordBuffer.FieldTrimmed(field));
    M().printer.PrintLine(line);
  }
  M().printer.PrintLine(SeparatorLine());
}

void PrintClosingLines(const Tally& tally) {
  PrinterPort& printer = M().printer;
  printer.PrintLine();
  printer.PrintLine(SeparatorLine());
  printer.PrintLine(TotalsLine(tally.printed, FieldNames[kValue], tally.total));
  printer.FormFeed();
}

// The report from the ready question to the totals; returns early when the user declines.
void RunReport() {
  OpenDataFileForReading();
  const std::int16_t count = CountRecords();
  if (!PrinterReady()) return;
  ViewPrint(5, 23);
  PrintFirstPageHeader();
  Tally tally;
  std::string line;
  for (std::int32_t n = 1; n <= count; ++n) {
    ServicePoint();
    ReadRecord(n);
    if (IsEmptyRecord()) continue;
    PrintRecord(tally, line);
    if (tally.onPage < kRecordsPerPage) continue;
    M().printer.FormFeed();
    if (!NextPageWanted()) return;
    PrintNextPageHeader();
    tally.onPage = 0;
  }
  PrintClosingLines(tally);
}

// Runs one stretch of the report under its recovery: a failure it knows is reported and the
// report resumes after the stretch.
template <typename Step>
void Recovered(Step step) {
  try {
    step();
  } catch (const SystemError& e) {
    if (!Recover(e, kReportRecovery)) throw;
  }
}

}  // namespace

void PrintDatabase() {
  M().printer.Name(PrinterDevice);
  ShowIntroduction();
  DataFileGuard dataFile;
  Recovered(RunReport);
  // The resume point. Whatever is still waiting for the printer goes out (after a printer
  // failure the job is already abandoned and there is nothing left); the guard closes the file.
  Recovered([] { M().printer.EndJob(); });
}

}  // namespace songbin
