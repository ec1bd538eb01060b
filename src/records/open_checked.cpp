#include "records/open_checked.h"

#include "datafile/data_file.h"
#include "platform/basic.h"
#include "platform/directories.h"
#include "storage/error.h"
#include "text/codepage.h"
#include "ui/choice_dialog.h"
#include "ui/error_recovery.h"
#include "ui/palette.h"

namespace songbin {

namespace {

// Beside the file system's own refusals (64), a name it cannot take in other ways (a directory
// that does not exist, a directory itself, no right to open it) is reported the same way, so a
// mistyped name does not end the program.
const RecoveryRule kOpenRecovery[] = {
    {{codes::kInputPastEnd}, "Error! File Corrupted", kYellow},
    {{codes::kBadFileName, codes::kBadFileNameOrNumber, codes::kFileNotFound,
      codes::kPermissionDenied, codes::kPathFileAccess, codes::kPathNotFound},
     "Error! Bad file mode/name",
     kYellow},
};

}  // namespace

std::string NameOnDisk(const std::string& typed) {
  const std::string name = Cp437ToUtf8(typed);
  const std::size_t slash = name.rfind('/');
  const std::string dir = slash == std::string::npos ? "." : name.substr(0, slash == 0 ? 1 : slash);
  const std::string base = slash == std::string::npos ? name : name.substr(slash + 1);
  if (base.empty()) return name;
  Directories& dirs = M().dirs();
  if (dirs.Kind(name) != PathKind::kMissing) return name;
  try {
    std::vector<DirectoryEntry> files;
    for (DirectoryEntry& e : dirs.List(dir))
      if (!e.directory) files.push_back(std::move(e));
    if (const auto found = FindIgnoringCase(files, base))
      return slash == std::string::npos ? found->name : name.substr(0, slash + 1) + found->name;
  } catch (const SystemError&) {
    // The directory cannot be read: opening the name as typed reports why.
  }
  return name;
}

CurrentNames TakeCurrentNames() {
  return {CurrentFile, CurrentFileName};
}

void OpenAndCheckCapacity(const CurrentNames& previous) {
  try {
    DataFileGuard guard;
    OpenDataFileForReading();
    if (CountRecords() > RecordCapacity) {
      Locate(25, 1);
      PrintRepeat(0, kScreenCols);
      CurrentFileName = kDefaultDataFile;
      CurrentFile = kDefaultDataFile;
      MessageDialog("File too large", palette::kNotice, kDialogOk);
    }
  } catch (const SystemError& failure) {
    if (!Recover(failure, kOpenRecovery)) throw;
    CurrentFile = previous.file;
    CurrentFileName = previous.name;
  } catch (const WaitGivenUp& held) {
    // Another program holds the file, and the user would not wait for it: nothing was checked.
    CurrentFile = previous.file;
    CurrentFileName = previous.name;
    MessageDialog(held.what(), palette::kAlert, kDialogOk);
  }
  CloseDataFile();
}

}  // namespace songbin
