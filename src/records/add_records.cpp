// Adding records: one prompt form per new item, each stored in the first free slot of the data
// file (an empty record, else the end), until the Title is left blank and quitting is confirmed
// or the file is full. Adding has no recovery of its own: a failure of the file ends the program,
// every record stored before it is already in the file, and the record typed is written beside
// the data file (records/typed_work.h), where the fatal report names it.
#include "records/add_records.h"

#include <cstdint>
#include <functional>

#include "datafile/data_file.h"
#include "platform/basic.h"
#include "records/typed_work.h"
#include "text/numbers.h"
#include "ui/choice_dialog.h"
#include "ui/palette.h"

namespace songbin {

namespace {

constexpr int kHintRow = 25;
// The hint row's texts: black on light grey, blinking while the file is scanned.
constexpr Attribute kHint{.fore = kBlack, .back = kLightGrey};
constexpr Attribute kHintWaiting{.fore = kBlack, .back = kLightGrey, .blink = true};
constexpr int kFormTop = 5, kFormBottom = 23;
constexpr int kColonColumn = 15;  // ": " stands in columns 15 and 16; typing starts in 17
constexpr std::size_t kValueLimit = 7;
constexpr std::size_t kLineLength = 255;  // the greatest line typed; a field keeps its first 60
constexpr int kToneHz = 100;
constexpr double kToneTicks = 0.5;

enum class Outcome { kStored, kAbandoned, kFinished };

void HintRow(const char* text, const Attribute& colours) {
  Color(colours);
  Locate(kHintRow, 1);
  Print(text);
}

void ShowForm(std::int16_t count) {
  HintRow("Enter data.  Press [ENTER] alone to quit...", kHint);
  ViewPrint(kFormTop, kFormBottom);
  Color(kLightGrey, kBlack);
  ClearWindow();
  PrintLine(NumberText(std::int64_t{count}) + " Records in current file");
  PrintLine("Enter new item information ");
  PrintLine("Limit 60 characters per line (7 for last field if it is numeric).");
  PrintLine();
}

// One prompt line: the caption, blanks up to column 14, ": ", and the typed line into the field.
void AskField(int field) {
  Print(FieldNames[field]);
  PrintRepeat(0, kColonColumn - 1 - static_cast<int>(FieldNames[field].size()));
  Print(": ");
  // A Title that would mark its record empty cannot be typed: the record would be lost.
  std::function<bool(const std::string&)> accepts;
  if (field == kTitle) accepts = std::not_fn(TitleMarksEmpty);
  RecordBuffer.SetField(field,
                        LineInput({.maxLength = kLineLength, .accepts = std::move(accepts)}));
}

bool HasQuote(int field) {
  return RecordBuffer.FieldText(field).find('"') != std::string::npos;
}

// False when the Title was left blank (Enter alone, or blanks only).
bool AskTitle() {
  Color(kBrightWhite, kBlack);
  for (;;) {
    AskField(kTitle);
    if (RecordBuffer.FieldTrimmed(kTitle).empty()) return false;
    if (!HasQuote(kTitle)) return true;
    Beep();
  }
}

void AskText(int field) {
  Color(kLightGrey, kBlack);
  for (;;) {
    AskField(field);
    if (!HasQuote(field)) return;
    Beep();
  }
}

// The Value is kept as typed; only its length (trailing blanks dropped) and quotes are checked.
void AskValue() {
  for (;;) {
    AskField(kValue);
    if (RecordBuffer.FieldTrimmed(kValue).size() <= kValueLimit && !HasQuote(kValue)) return;
    Beep();
  }
}

void CapacityMessage() {
  MessageDialog("File at capacity.", palette::kAlert, kDialogOk);
}

bool QuitConfirmed() {
  MessageDialog("Quit Adding? (Y/n)", palette::kQuestion, kDialogYesNo);
  return DialogAnswer != "N";
}

// Whether the file has room for one more record. Below the capacity it has (the append position
// is within it); a file counted full is scanned from ScanPosition on for an empty record. The slot
// itself is found once, when the record is stored.
bool HasRoom(std::int16_t count, std::int32_t ScanPosition) {
  return count < RecordCapacity || FindFreeSlot(ScanPosition) <= RecordCapacity;
}

// One record: asks for it when there is room, and stores it in the first free slot from
// ScanPosition on.
Outcome EnterRecord(std::int32_t& ScanPosition) {
  HintRow("One moment...", kHintWaiting);
  OpenDataFile();
  const std::int16_t count = CountRecords();
  if (!HasRoom(count, ScanPosition)) {
    CapacityMessage();
    return Outcome::kFinished;
  }
  ShowForm(count);
  if (!AskTitle()) {
    if (QuitConfirmed()) return Outcome::kFinished;
    // Starting over: the next record is looked for from where this one was.
    Color(kLightGrey, kBlack);
    ClearWindow();
    ViewPrintAll();
    CloseDataFile();
    return Outcome::kAbandoned;
  }
  for (int field : {kArtist, kReleaseYear, kStyle, kFormat}) AskText(field);
  AskValue();
  PrintLine();
  // The slot is found at the moment of storing, under the store lock, so that a slot another
  // window filled meanwhile is passed over. A record the file cannot take after all (another
  // window filled it) is kept beside it.
  const TypedWork work{.what = "record", .record = RecordBuffer};
  std::int32_t stored = 0;
  if (!StoreTypedWork(work, [&] { stored = StoreInFreeSlot(ScanPosition); }))
    return Outcome::kFinished;
  if (stored <= RecordCapacity) ScanPosition = stored;
  if (stored >= RecordCapacity) {
    CapacityMessage();
    if (stored > RecordCapacity) KeepAndTell(work);
    return Outcome::kFinished;
  }
  Tone(kToneHz, kToneTicks);
  return Outcome::kStored;
}

}  // namespace

void AddRecords() {
  DataFileGuard guard;
  Color(kHint);
  Locate(kHintRow, 1);
  PrintRepeat(0, kScreenCols);
  std::int32_t ScanPosition = 0;
  while (EnterRecord(ScanPosition) != Outcome::kFinished) {
  }
  ViewPrintAll();
  CloseDataFile();
  Color(kLightGrey, kBlue);
}

}  // namespace songbin
