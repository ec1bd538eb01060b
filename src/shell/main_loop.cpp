#include "shell/main_loop.h"

#include "platform/basic.h"
#include "records/add_records.h"
#include "records/create_data_file.h"
#include "records/load_data_file.h"
#include "records/print_database.h"
#include "records/search_database.h"
#include "shell/shell_to_system.h"
#include "shell/show_instructions.h"
#include "shell/status_header.h"
#include "storage/error.h"
#include "ui/choice_dialog.h"
#include "ui/mode_field.h"
#include "ui/mouse.h"
#include "ui/palette.h"
#include "ui/popup_menu.h"

namespace songbin {

namespace {

const MenuItems kMainMenu = {"ADD to Database",      "SEARCH/VIEW/EDIT Database",
                             "PRINT Database",       "LOAD Database File",
                             "CREATE new data-file", "SHELL to DOS",
                             "Instructions",         "QUIT"};

// What a main-menu choice does: the text it writes into the mode field first (none when empty),
// whether its operation starts in light grey on black, and the operation.
struct Choice {
  const char* mode;
  bool greyOnBlack;
  void (*operation)();
};

// Choices 1 to 7, each with its operation.
const Choice kChoices[7] = {
    {"ADD   ", true, AddRecords},      {"SEARCH", true, SearchDatabase},
    {"PRINT ", true, PrintDatabase},   {"", false, LoadDataFile},
    {"NEWFILE", true, CreateDataFile}, {"", true, ShellToSystem},
    {"", false, ShowInstructions},
};

constexpr int kQuit = 8;

// Runs a main-menu operation. One that waited for a data file another program holds, until the
// user gave the wait up, ends there (its data file closed on the way out) and says so.
void RunOperation(void (*operation)()) {
  try {
    operation();
  } catch (const WaitGivenUp& held) {
    MessageDialog(held.what(), palette::kAlert, kDialogOk);
    MouseHide();
  }
}

// Asks "Quit?"; true when the answer is not No.
bool QuitConfirmed() {
  MessageDialog("Quit?", palette::kQuestion, kDialogYesNo);
  return DialogAnswer != "N";
}

}  // namespace

void MainLoop() {
  for (;;) {
    ScreenPages(0, 0);
    StatusHeader();
    WriteModeField("MAIN   ");
    PopupMenu("Main Menu", kMainMenu,
              {.count = 8,
               .firstRow = 10,
               .highlightFore = palette::kMenuHighlight.fore,
               .highlightBack = palette::kMenuHighlight.back});
    const int choice = MenuChoice;
    if (choice >= 1 && choice < kQuit) {
      const Choice& c = kChoices[choice - 1];
      if (*c.mode != '\0') WriteModeField(c.mode);
      if (c.greyOnBlack) Color(kLightGrey, kBlack);
      RunOperation(c.operation);
      continue;
    }
    if (choice == kQuit) {
      WriteModeField("QUIT   ");
      if (!QuitConfirmed()) continue;
      MouseHide();
      ClearWindow();
    }
    return;
  }
}

}  // namespace songbin
