// The record browser and the end of a search.
#include "records/record_browser.h"

#include <cmath>

#include "datafile/data_file.h"
#include "platform/basic.h"
#include "records/edit_record_form.h"
#include "records/records_state.h"
#include "storage/error.h"
#include "text/numbers.h"
#include "ui/choice_dialog.h"
#include "ui/forms/button_row.h"
#include "ui/forms/view.h"
#include "ui/mouse.h"
#include "ui/palette.h"

namespace songbin {

namespace {

constexpr int kButtonRow = 17;
constexpr int kFieldColumn = 17;
constexpr unsigned char kDoubleLine = 205;

// The commands, in the order of their buttons.
enum Command { kNextCommand, kRemoveCommand, kEditCommand, kQuitCommand };

// The command bar: a click on a button's face chooses its command while the button is still
// held, the button's key (N, R, E or Q, either case) at once; every other key, and the right
// button, is ignored.
class CommandBar : public View {
 public:
  CommandBar()
      : row_(kButtonRow,
             // The first column of "[N]ext" takes no press.
             {{1, "[N]ext", 1}, {15, "[R]emove"}, {31, "[E]dit"}, {45, "[Q]uit"}},
             {.raised = {.back = kBlack, .face = kBlue, .text = kLightGrey, .shadow = kDarkGrey},
              .pressed = {
                  .back = kBlack, .face = kBlue, .text = kBrightWhite, .shadow = kDarkGrey}}) {
    row_.pauseWhenPicked = true;
    // A click is the button's key: the command chosen either way.
    row_.onPick = [this](int index) {
      BrowserKey = row_.HotKey(index);
      MouseHide();
      ColorBackground(kBlack);
    };
    row_.onChosen = [this](int index) { Close(index); };
    Add(row_);
  }

 private:
  ButtonRow row_;
};

void DrawRecord() {
  Color(kLightGrey, kBlack);
  ClearWindow();
  Locate(8, 1);
  PrintLine("Record Number : " + NumberText(std::int64_t{CurrentRecordNumber}));
  Color(kYellow, kBlack);
  Locate(8, 30);
  Print("Total " + FieldNames[kValue] + " viewed records: ");
  Color(kLightCyan, kBlack);
  Print(MoneyTotalText());
  Color(kLightMagenta, kBlack);
  Locate(9, 1);
  PrintRepeat(kDoubleLine, kScreenCols);
  for (int field = 0; field < kFieldCount; ++field) {
    const int row = 10 + field;
    Color(kCyan, kBlack);
    Locate(row, 1);
    Print(FieldNames[field]);
    Locate(row, 13);
    Print(" :  ");
    Color(kBrightWhite, kBlack);
    Locate(row, kFieldColumn);
    Print(RecordTexts[field]);
  }
  Color(kLightMagenta, kBlack);
  Locate(16, 1);
  PrintRepeat(kDoubleLine, kScreenCols);
}

// False when another program changed the record since it was shown, or held the file until the
// user gave up: nothing is written.
bool RemoveShownRecord() {
  Color(kYellow);
  Locate(19, 1);
  PrintLine("Saving Changes . . .");
  RecordTexts[kTitle] = kRemovedTitle;
  for (int field = kArtist; field < kFieldCount; ++field) RecordTexts[field].clear();
  for (int field = 0; field < kFieldCount; ++field)
    RecordBuffer.SetField(field, RecordTexts[field]);
  try {
    if (!RewriteRecordIfUnchanged(CurrentRecordNumber, RecordAsRead)) {
      MessageDialog("Record changed by another program", palette::kAlert, kDialogOk);
      return false;
    }
  } catch (const WaitGivenUp& held) {
    MessageDialog(held.what(), palette::kAlert, kDialogOk);
    return false;
  }
  Locate(10, 1);
  PrintRepeat(0, kScreenCols);
  return true;
}

// A removal or an edit that wrote nothing (the record changed by another program, the file held
// by one until the user gave up) has said why; the search goes on as after a declined command.
BrowserOutcome Remove() {
  MessageDialog("Remove Entry?", palette::kQuestion, kDialogYesNo);
  ViewPrint(5, 23);
  if (DialogAnswer == "N") return BrowserOutcome::kRemoveDeclined;
  if (RemoveShownRecord()) return BrowserOutcome::kRemoved;
  ViewPrint(5, 23);
  return BrowserOutcome::kRemoveDeclined;
}

BrowserOutcome Edit() {
  // However the edit ends, its new texts are gone afterwards.
  struct Forget {
    ~Forget() {
      for (std::string& text : EditedFields) text.clear();
    }
  } forget;
  EditRecordForm();
  ViewPrint(5, 23);
  if (DialogAnswer == "N") return BrowserOutcome::kEditDeclined;
  if (SaveEditedRecord() == EditSave::kSaved) return BrowserOutcome::kEditSaved;
  ViewPrint(5, 23);
  return BrowserOutcome::kEditDeclined;
}

}  // namespace

void AddToTotals(std::string_view valueText) {
  const double v = RecordValue(valueText);
  MoneyTotal = AddMoney(MoneyTotal, MoneyUnits(valueText));
  WholeTotal = Saturated<std::int32_t>(std::nearbyint(static_cast<long double>(v) + WholeTotal));
}

std::string MoneyTotalText() {
  return MoneyTextOfUnits(MoneyTotal);
}

BrowserOutcome RecordBrowser() {
  DrawRecord();
  CommandBar bar;
  switch (bar.Run()) {
    case kEditCommand:
      return Edit();
    case kQuitCommand:
      return BrowserOutcome::kQuit;
    case kRemoveCommand:
      return Remove();
    default:
      ViewPrint(5, 23);
      return BrowserOutcome::kNext;
  }
}

bool LimitTest() {
  if (WholeTotal < kTotalLimit) return true;
  ClearDialogLines();
  DialogLines[2] = "Numeric Limit Exceeded";
  ChoiceDialog(DialogLines, {.text = kYellow, .back = kRed, .noShadow = true});
  MatchFlag = false;
  EndOfSearch(false);
  return false;
}

void EndOfSearch(bool ranOut) {
  if (ranOut) {
    ColorBackground(kBlack);
    Locate(19, 1);
    PrintRepeat(0, kScreenCols);
    CloseDataFile();
    if (!MatchFlag) {
      Locate(20, 1);
      Color(kLightRed);
      Print("   ");
      Color(kLightGreen);
      Print(SearchText);
      Color(kLightRed);
      PrintLine(" = no more matches in " + CurrentFileName + " database");
    }
  }
  Color(kLightGrey, kBlack);
  for (int row : {17, 18}) {
    Locate(row, 1);
    PrintRepeat(0, kScreenCols);
  }
  if (MatchFlag && CurrentRecordNumber == ScanRecordCount) {
    Color(Attribute{.fore = kLightRed, .back = kBlack, .blink = true});
    Locate(18, 1);
    Print("** No More Matches **");
  }
  CloseDataFile();
  ViewPrintAll();
  Tone(1500, 1);
  Color(Attribute{.fore = kBlack, .back = kLightGrey, .blink = true});
  Locate(25, 1);
  PrintRepeat(0, kScreenCols);
  Locate(25, 1);
  Print("Press Any Key to return to main menu...");
  WaitKey();
}

}  // namespace songbin
