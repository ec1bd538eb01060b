// The search: the search menu and prompt, then the scan of the data file from record 1 upward,
// every match handed to the record browser. The search owns a recovery for its whole run: printer
// failures are reported and the scan goes on at its loop test; a full disk, a corrupted file and
// a bad name are reported and the search leaves for the main menu; anything else is fatal.
#include "records/search_database.h"

#include <algorithm>
#include <cstdint>
#include <span>
#include <string_view>

#include "datafile/data_file.h"
#include "platform/basic.h"
#include "records/print_database.h"
#include "records/record_browser.h"
#include "records/records_state.h"
#include "records/search_match.h"
#include "text/numbers.h"
#include "ui/error_recovery.h"
#include "ui/mouse.h"
#include "ui/palette.h"
#include "ui/popup_menu.h"

namespace songbin {

namespace {

constexpr int kQuitToMain = 6;
constexpr int kPromptRow = 18, kHintRow = 19, kProgressRow = 19;
constexpr int kPromptColumn = 35;

// Printer failures in the scan are reported and the scan goes on at its loop test; before the
// scan has begun (while counting) there is nothing to go on with, and the search leaves.
const RecoveryRule kPrinterRecovery[] = {
    {kPrinterCodes, "Error! Printer not ready ", kYellow},
};
const RecoveryRule kSearchRecovery[] = {
    kPrinterRecovery[0],
    {{codes::kDiskFull}, "Insufficient Drive Space", kYellow, 100},
    {{codes::kInputPastEnd}, "Error! File Corrupted", kYellow},
    {{codes::kBadFileName}, "Error! Bad file mode", kYellow},
};

void HintBar() {
  Color(kBlack, kLightGrey);
  Locate(25, 1);
  PrintRepeat(0, kScreenCols);
}

// The search menu; false when "QUIT to Main" was chosen.
bool ChooseCategory() {
  HintBar();
  Locate(25, 1);
  Print("Select a search category");
  MenuItems items{};
  for (int i = 0; i < 5; ++i) items[i] = FieldNames[i];
  items[5] = "QUIT to Main";
  PopupMenu("Search Menu", items,
            {.count = 6,
             .firstRow = 10,
             .titleFlag = 1,
             .highlightFore = palette::kMenuHighlight.fore,
             .highlightBack = palette::kMenuHighlight.back});
  if (MenuChoice == kQuitToMain) return false;
  SearchCategory = MenuChoice;
  return true;
}

void AskSearchText() {
  HintBar();
  Color(kYellow, kBlue);
  Locate(kHintRow, 1);
  Print("[ENTER] alone to view ALL records");
  Color(kLightGrey, kBlack);
  Locate(kPromptRow, kPromptColumn);
  PrintRepeat(0, 45);
  Color(kYellow, kBlue);
  Locate(kPromptRow, 1);
  Print("Enter string to be searched for:  ");
  Color(kYellow, kBlack);
  Locate(kPromptRow, kPromptColumn);
  SearchText = LineInput();
  Color(kBlack, kLightGrey);
  Locate(25, 26);
  Print("[F10] to print current record");
}

void ProgressLine(const char* blanks) {
  Color(kYellow, kBlack);
  Locate(kProgressRow, 1);
  Print("Searching . . .");
  Print(NumberText(std::int64_t{CurrentRecordNumber}));
  Print(blanks);
}

// A field of a record's bytes as the search reads it: without its leading blanks.
std::string_view FieldRead(const std::uint8_t* record, int field) {
  const std::string_view text(reinterpret_cast<const char*>(record) + field * kFieldLength,
                              kFieldLength);
  return text.substr(std::min(text.find_first_not_of(' '), text.size()));
}

// The six record texts from RecordBuffer, each without its leading blanks.
void TakeRecordTexts() {
  for (int field = 0; field < kFieldCount; ++field)
    RecordTexts[field].assign(FieldRead(RecordBuffer.bytes.data(), field));
}

// Record n's step begins: nothing matched yet, no command chosen.
void BeginRecord(std::int32_t n) {
  MatchFlag = false;
  BrowserKey.clear();
  CurrentRecordNumber = n;
}

// The record in RecordBuffer as the current one: as read, its texts, and F10 printing it.
void TakeCurrentRecord() {
  RecordAsRead = RecordBuffer;
  TakeRecordTexts();
  M().keyboard.SetF10Handler(PrintCurrentRecord);
}

bool IsMatch(const std::uint8_t* record) {
  if (SearchCategory < 1 || SearchCategory > 5) return false;
  return FieldMatches(FieldRead(record, SearchCategory - 1), SearchText);
}

// What the scan does after one record.
enum class Step {
  kEmpty,    // an empty record: the progress line, the next record
  kGoOn,     // the limit test, the progress line, the next record
  kAtOnce,   // the next record at once, or the end when this was the last
  kRestart,  // a saved edit: the scan starts again from record 1
  kLeave,    // the search is over
};

bool IsEmpty(const std::uint8_t* record) {
  return TitleMarksEmpty(FieldRead(record, kTitle));
}

// Reads the next record and, on a match, shows it in the browser.
Step ScanOne() {
  BeginRecord(CurrentRecordNumber + 1);
  ReadRecord(CurrentRecordNumber);
  TakeCurrentRecord();
  if (IsEmpty(RecordBuffer.bytes.data())) return Step::kEmpty;
  if (!IsMatch(RecordBuffer.bytes.data())) return Step::kGoOn;
  MatchFlag = true;
  AddToTotals(RecordTexts[kValue]);
  switch (RecordBrowser()) {
    case BrowserOutcome::kNext:
    case BrowserOutcome::kRemoved:
      return Step::kGoOn;
    case BrowserOutcome::kRemoveDeclined:
    case BrowserOutcome::kEditDeclined:
      return Step::kAtOnce;
    case BrowserOutcome::kEditSaved:
      return Step::kRestart;
    case BrowserOutcome::kQuit:
      break;
  }
  return Step::kLeave;
}

// The records after the current one that the file already holds in memory, looked at where
// they lie: those that need nothing done (empty ones, and ones that do not match while the totals
// are within the limit) are passed over, and the last of them becomes the current record with its
// progress line, as if each had been read in turn; F10 and the screen, served before the next
// record, see what they would have seen. The pass stops before a match and at the end of the scan.
void PassOverHeldRecords() {
  const std::span<const std::uint8_t> held = HeldRecords(CurrentRecordNumber + 1);
  const auto left = static_cast<std::size_t>(std::max(0, ScanRecordCount - CurrentRecordNumber));
  const std::size_t count = std::min(held.size() / kRecordLength, left);
  const bool withinLimit = WholeTotal < kTotalLimit;
  std::size_t passed = 0;
  for (const std::uint8_t* record = held.data(); passed < count; record += kRecordLength) {
    if (!IsEmpty(record) && (!withinLimit || IsMatch(record))) break;
    ++passed;
  }
  if (passed == 0) return;
  BeginRecord(CurrentRecordNumber + static_cast<std::int32_t>(passed));
  TakeHeldRecord(held.subspan((passed - 1) * kRecordLength, kRecordLength));
  TakeCurrentRecord();
  ProgressLine("  ");
}

// Set while a printer failure's message shows: a failure then is not recovered again.
bool reportingPrinterFailure = false;

// Reports a printer failure met in the scan; false for any other failure.
bool ReportPrinterFailure(const SystemError& failure) {
  struct Reporting {
    Reporting() { reportingPrinterFailure = true; }
    ~Reporting() { reportingPrinterFailure = false; }
  } reporting;
  return Recover(failure, kPrinterRecovery);
}

// One pass of the scan over records 1 to ScanRecordCount; true when a saved edit restarts it.
bool ScanRecords() {
  for (;;) {
    if (CurrentRecordNumber >= ScanRecordCount) {
      EndOfSearch(true);
      return false;
    }
    ServicePoint();
    Step step = Step::kLeave;
    try {
      step = ScanOne();
    } catch (const SystemError& failure) {
      if (!ReportPrinterFailure(failure)) throw;
      // The loop test; a failure that closed the data file (closing it after a saved edit)
      // leaves nothing to read on, and the scan starts again as after the save.
      if (!DataFileOpen()) return true;
      continue;
    }
    switch (step) {
      case Step::kEmpty:
        ProgressLine("  ");
        PassOverHeldRecords();
        break;
      case Step::kGoOn:
        if (!LimitTest()) return false;
        ProgressLine("  ");
        PassOverHeldRecords();
        break;
      case Step::kAtOnce:
        if (CurrentRecordNumber < ScanRecordCount) break;
        EndOfSearch(false);
        return false;
      case Step::kRestart:
        CloseDataFile();
        return true;
      case Step::kLeave:
        return false;
    }
  }
}

// The text window, the first progress line, the record count and the F10 trap.
void PrepareScan() {
  ViewPrint(5, 23);
  Color(kLightGrey, kBlack);
  ClearWindow();
  ProgressLine("   ");
  OpenDataFileForReading();
  ScanRecordCount = CountRecords();
  CloseDataFile();
  M().keyboard.EnableF10Trap();
}

void Scan() {
  do {
    MoneyTotal = 0;
    WholeTotal = 0;
    CurrentRecordNumber = 0;
    // Nothing read yet: a scan of an empty file ends as one whose last record did not match.
    MatchFlag = false;
    OpenDataFileForReading();
  } while (ScanRecords());
}

}  // namespace

void SearchDatabase() {
  DataFileGuard dataFile;
  try {
    if (ChooseCategory()) {
      AskSearchText();
      PrepareScan();
      Scan();
    }
    CloseDataFile();  // closed while the recovery still holds
  } catch (const SystemError& failure) {
    if (reportingPrinterFailure || !Recover(failure, kSearchRecovery)) throw;
  }
  // The exit.
  CloseDataFile();
  MouseHide();
}

}  // namespace songbin
