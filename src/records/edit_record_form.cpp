// Editing the record the browser shows: one field line per field, from Title down to Value, over
// the old texts; a field left empty keeps its old text.
#include "records/edit_record_form.h"

#include <functional>

#include "datafile/data_file.h"
#include "platform/basic.h"
#include "platform/line_editor.h"
#include "records/records_state.h"
#include "records/typed_work.h"
#include "ui/choice_dialog.h"
#include "ui/mouse.h"
#include "ui/palette.h"

namespace songbin {

namespace {

constexpr int kFieldColumn = 17;
constexpr int kTextLimit = 78, kValueLimit = 25;

// Blanks the field from `column` up to the limit and puts the cursor back at its start, hidden.
void WipeField(int row, int column, int limit) {
  ShowCursor(false);
  Locate(row, column);
  PrintRepeat(0, limit - column);
}

}  // namespace

void EditFieldLine(int row, int column, int limit,
                   const std::function<bool(const std::string&)>& accepts) {
  TextScreen& s = Screen();
  for (;;) {
    EditLine.clear();
    Locate(row, column);
    s.SetCursorShape(CursorShape::kBlock);
    ShowCursor(true);
    for (;;) {
      if (s.CursorCol() >= limit) {
        Beep();
        WipeField(row, column, limit);
        break;
      }
      const std::string key = WaitKey();
      if (key == keys::kBackspace) {
        const int x = s.CursorCol() > column ? s.CursorCol() - 1 : column;
        Locate(row, x);
        PrintRepeat(0, 1);
        if (!EditLine.empty()) EditLine.pop_back();
        Locate(row, x);
      } else if (key == keys::kTab) {
        WipeField(row, column, limit);
        break;
      } else if (key == keys::kEsc) {
        EditAborted = 1;
      } else if (key == keys::kEnter) {
        if (EditLine.empty()) Tone(1400, 0.25);
      } else if (LineEditor::Typed(
                     key)) {  // other control characters and extended keys write nothing
        if (accepts && !accepts(EditLine + key)) {
          Beep();
          continue;
        }
        Print(key);
        EditLine += key;
      }
      if (key == keys::kEsc || key == keys::kEnter) {
        ShowCursor(false);
        s.SetCursorShape(CursorShape::kNormal);
        return;
      }
    }
  }
}

void EditRecordForm() {
  MouseHide();
  Color(kLightRed, kBlack);
  Locate(17, 1);
  Print("Enter new data, Press [ENTER] to move to next field / [ESC] to Abort" +
        std::string(18, ' '));
  Locate(18, 1);
  PrintRepeat(0, kScreenCols);
  Color(kLightCyan);
  for (int field = 0; field < kFieldCount; ++field) {
    const int row = 10 + field;
    // A new Title that would mark the record empty cannot be typed: the record would be lost.
    std::function<bool(const std::string&)> accepts;
    if (field == kTitle) accepts = std::not_fn(TitleMarksEmpty);
    EditFieldLine(row, kFieldColumn, field == kValue ? kValueLimit : kTextLimit, accepts);
    if (EditAborted == 1) {
      EditAborted = 0;
      DialogAnswer = "N";
      MouseShow();
      return;
    }
    if (!EditLine.empty()) {
      EditedFields[field] = EditLine;
      const int n = static_cast<int>(EditLine.size());
      Locate(row, kFieldColumn + n);
      PrintRepeat(0, 63 - n);
      EditLine.clear();
    }
  }
  MessageDialog("Save Edited Record?", palette::kQuestion, kDialogYesNo);
  MouseHide();
}

EditSave SaveEditedRecord() {
  for (int field = 0; field < kFieldCount; ++field) {
    if (!EditedFields[field].empty()) RecordTexts[field] = EditedFields[field];
    RecordBuffer.SetField(field, RecordTexts[field]);
  }
  Color(kYellow);
  Locate(19, 1);
  PrintLine("Saving . . .");
  bool saved = false;
  const TypedWork work{.what = "edit", .number = CurrentRecordNumber, .record = RecordBuffer};
  const bool done = StoreTypedWork(
      work, [&] { saved = RewriteRecordIfUnchanged(CurrentRecordNumber, RecordAsRead); });
  for (std::string& text : EditedFields) text.clear();
  if (!done) return EditSave::kKept;
  if (!saved) {
    MessageDialog("Record changed by another program", palette::kAlert, kDialogOk);
    KeepAndTell(work);
    return EditSave::kChanged;
  }
  CloseDataFile();
  return EditSave::kSaved;
}

}  // namespace songbin
