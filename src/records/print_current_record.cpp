#include "datafile/data_file.h"
#include "platform/basic.h"
#include "records/print_database.h"
#include "records/print_lines.h"
#include "records/records_state.h"
#include "ui/error_recovery.h"

namespace songbin {

namespace {

// Printer failures are reported; any other failure is ignored. Either way the interrupted
// operation carries on.
const RecoveryRule kCurrentRecordRecovery[] = {
    {kPrinterCodes, "Error! Printer not ready ", kYellow},
    {{}, "", kYellow},
};

}  // namespace

// Runs from the F10 trap, in the middle of whatever operation was interrupted, which then
// carries on where it was: its cursor and colours are as it left them, so a field being typed
// goes on at its place.
void PrintCurrentRecord() {
  const TextScreen& s = Screen();
  const int row = s.CursorRow(), col = s.CursorCol();
  const Attribute colours = s.Colours();
  try {
    PrinterPort& printer = M().printer;
    printer.Name(PrinterDevice);
    printer.PrintLine();
    printer.PrintLine();
    for (int field = 0; field < kFieldCount; ++field)
      printer.PrintLine(FieldLine(FieldNames[field], RecordBuffer.FieldText(field)));
    printer.EndJob();
  } catch (const SystemError& e) {
    if (!Recover(e, kCurrentRecordRecovery)) throw;
  }
  ViewPrint(5, 23);
  Locate(row, col);
  Color(colours);
}

}  // namespace songbin
