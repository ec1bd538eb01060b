/*
 * Holds the state that the search, browser, edit form and printing share instead of passing it as
 * parameters.
 */
#include "records/records_state.h"

namespace songbin {

std::int32_t CurrentRecordNumber = 0;
std::string PrinterDevice = "LPT1";

std::int16_t SearchCategory = 0;
std::string SearchText;
std::int16_t ScanRecordCount = 0;
bool MatchFlag = false;
std::array<std::string, kFieldCount> RecordTexts;
ItemRecord RecordAsRead;
std::int64_t MoneyTotal = 0;
std::int32_t WholeTotal = 0;
std::string BrowserKey;
std::array<std::string, kFieldCount> EditedFields;
std::string EditLine;
std::int16_t EditAborted = 0;

// Repeats the starting values by hand: a variable added above needs a line here too, or it keeps
// its old value across a reset.
void ResetRecordsState() {
  CurrentRecordNumber = 0;
  PrinterDevice = "LPT1";
  SearchCategory = 0;
  SearchText.clear();
  ScanRecordCount = 0;
  MatchFlag = false;
  for (std::string& text : RecordTexts) text.clear();
  RecordAsRead.bytes.fill(0);
  MoneyTotal = 0;
  WholeTotal = 0;
  BrowserKey.clear();
  for (std::string& text : EditedFields) text.clear();
  EditLine.clear();
  EditAborted = 0;
}

}  // namespace songbin
