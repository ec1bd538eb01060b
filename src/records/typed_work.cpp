/*
 * Stores a typed record through the caller's function and falls back to a CSV copy when that
 * fails. StoreTypedWork drives the retries, and both of its failure paths write the copy through
 * Keep, where an empty path means that no file took it.
 */
#include "records/typed_work.h"

#include "datafile/record_csv.h"
#include "platform/basic.h"
#include "storage/error.h"
#include "ui/choice_dialog.h"
#include "ui/file_notices.h"
#include "ui/palette.h"

namespace songbin {

namespace {

// "the record typed", "the edit of record 3".
std::string Described(const TypedWork& work) {
  if (work.number > 0) return "the " + work.what + " of record " + std::to_string(work.number);
  return "the " + work.what + " typed";
}

// Writes the work beside the data file; its path, or empty when no file could take it.
std::string Keep(const TypedWork& work) {
  try {
    return M().files().KeepFile(KeptWorkName(), RecordAsCsv(work.number, work.record));
  } catch (const SystemError&) {
    return {};
  }
}

bool AskTryAgain(const std::string& held) {
  ClearDialogLines();
  DialogLines[2] = held;
  DialogLines[3] = "Try again? (Y/n)";
  ChoiceDialog(
      DialogLines,
      {.text = palette::kQuestion.fore, .back = palette::kQuestion.back, .buttons = kDialogYesNo});
  return DialogAnswer != "N";
}

}  // namespace

std::string KeptWorkName() {
  return CurrentFile + "-unsaved.csv";
}

bool KeepAndTell(const TypedWork& work) {
  const std::string path = Keep(work);
  std::string told = Described(work);
  // Described starts with a lower-case "the", which this arithmetic needs: 't' becomes 'T'.
  told[0] = static_cast<char>(told[0] - 'a' + 'A');
  if (path.empty()) {
    WrappedMessage(told + " could not be written to any file", palette::kAlert);
    return false;
  }
  WrappedMessage(told + " is kept in " + path + " (songbin-csv import takes it)", palette::kNotice);
  return true;
}

bool StoreTypedWork(const TypedWork& work, const std::function<void()>& store) {
  for (;;) {
    // Loaded again on every round, so a retry stores the typed record whatever the last attempt
    // left in the buffer.
    RecordBuffer = work.record;
    try {
      store();
      return true;
    } catch (const WaitGivenUp& held) {
      RecordBuffer = work.record;
      if (AskTryAgain(held.what())) continue;
      // When the copy could not be written either, the loop tries the store again rather than
      // dropping the work.
      if (KeepAndTell(work)) return false;
    } catch (SystemError& failure) {
      RecordBuffer = work.record;
      const std::string path = Keep(work);
      // The CSV text goes along only when there is no path. The failure is caught by non-const
      // reference so that the bare throw carries these details onward.
      failure.SetKept(Described(work), path,
                      path.empty() ? RecordAsCsv(work.number, work.record) : std::string());
      throw;
    }
  }
}

}  // namespace songbin
