#pragma once
#include <functional>
#include <string>

namespace songbin {

// Lets the user type a new text over each of the shown record's six fields in turn, then asks
// "Save Edited Record?". Leaves DialogAnswer "Y" to save, "N" not to (also after Esc in a field);
// the new texts are in EditedFields.
void EditRecordForm();
// Reads one field at (row, column): the text goes to EditLine, Esc sets EditAborted. The cursor
// reaching `limit` wipes the field with the bell and starts it again. A character that would make
// a text `accepts` refuses is not taken: the bell sounds instead.
void EditFieldLine(int row, int column, int limit,
                   const std::function<bool(const std::string&)>& accepts = {});
// What became of an edit the user saved.
enum class EditSave {
  kSaved,    // written, the data file closed: the search starts again from record 1
  kChanged,  // another program changed the record since it was shown: nothing written, the edit
             // kept beside the data file, the file left open
  kKept,     // the file was held by another program and the user gave up: kept beside the file
};
// Writes the shown record back with the edited texts under CurrentRecordNumber
// (records/typed_work.h).
EditSave SaveEditedRecord();

}  // namespace songbin
