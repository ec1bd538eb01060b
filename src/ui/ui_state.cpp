/*
 * Clears the globals in which the widgets leave their results, resets the mouse state and installs
 * the file notices.
 */
#include "ui/ui_state.h"

#include "ui/choice_dialog.h"
#include "ui/file_notices.h"
#include "ui/getfile.h"
#include "ui/mouse.h"
#include "ui/popup_menu.h"

namespace songbin {

void ResetUiState() {
  MenuChoice = 0;
  ClearDialogLines();
  DialogAnswer.clear();
  ResetMouseState();
  FileChosen = 0;
  NameSource = NameFrom::kTyped;
  InstallFileNotices();
}

}  // namespace songbin
