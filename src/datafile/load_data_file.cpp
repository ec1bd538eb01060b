/*
 * Lets the user choose a data file, puts the former path and name back when none was chosen, and
 * opens a chosen one through OpenAndCheckCapacity.
 */
#include "datafile/load_data_file.h"

#include "datafile/data_file.h"
#include "datafile/open_checked.h"
#include "platform/basic.h"
#include "platform/codepage.h"
#include "ui/getfile.h"
#include "ui/mode_field.h"
#include "ui/mouse.h"

namespace songbin {

void LoadDataFile() {
  WriteModeField("LOAD  ");
  Color(Screen().Foreground(), 0);
  MouseHide();
  // Getfile is handed CurrentFile itself, so both are saved beforehand.
  const std::string savedName = CurrentFileName;
  const std::string savedFile = CurrentFile;
  Getfile(CurrentFile);
  if (FileChosen == 0) {
    CurrentFileName = savedName;
    CurrentFile = savedFile;
  }
  // The name shown: what follows the last separator of the path.
  if (CurrentFile.find('/') != std::string::npos) MakeFileCurrent(CurrentFile);
  if (FileChosen == -1) OpenChosenFile(CurrentFile);
}

void MakeFileCurrent(const std::string& path) {
  CurrentFile = path;
  // Without a separator, npos + 1 wraps to 0 and the whole path is the name; "/a/B.DAT" gives
  // "B.DAT".
  CurrentFileName = Utf8ToCp437(path.substr(path.rfind('/') + 1));
}

void OpenChosenFile(const std::string& path) {
  CurrentFile = path;
  OpenAndCheckCapacity();
}

}  // namespace songbin
