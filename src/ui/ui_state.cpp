#include "ui/ui_state.h"

#include "ui/choice_dialog.h"
#include "ui/mouse.h"
#include "ui/popup_menu.h"

namespace songbin {

void ResetUiState() {
  MenuChoice = 0;
  ClearDialogLines();
  DialogAnswer.clear();
  ResetMouseState();
}

}  // namespace songbin
