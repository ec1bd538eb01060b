/*
 * Runs the file dialog and switches the current file to the choice. The earlier names are saved
 * first, both to undo an unconfirmed choice and to recover from a failed open.
 */
#include "records/load_data_file.h"

#include "datafile/data_file.h"
#include "platform/basic.h"
#include "records/open_checked.h"
#include "text/codepage.h"
#include "ui/getfile.h"
#include "ui/mode_field.h"
#include "ui/mouse.h"

namespace songbin {

void LoadDataFile() {
  WriteModeField("LOAD  ");
  ColorBackground(kBlack);
  MouseHide();
  const CurrentNames saved = TakeCurrentNames();
  Getfile(CurrentFile);
  if (FileChosen == 0) {
    CurrentFileName = saved.name;
    CurrentFile = saved.file;
  }
  // The name shown: what follows the last separator of the path.
  if (CurrentFile.find('/') != std::string::npos) MakeFileCurrent(CurrentFile);
  // Only a confirmed choice is opened and counted.
  if (FileChosen == -1) OpenChosenFile(CurrentFile, saved);
}

void MakeFileCurrent(const std::string& path) {
  CurrentFile = path;
  // Without a "/", rfind gives npos and npos + 1 wraps to 0, so the whole path is the name.
  CurrentFileName = Utf8ToCp437(path.substr(path.rfind('/') + 1));
}

void OpenChosenFile(const std::string& path, const CurrentNames& previous) {
  CurrentFile = path;
  OpenAndCheckCapacity(previous);
}

}  // namespace songbin
