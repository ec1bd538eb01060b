/*
 * Runs the program from start to finish on one binding: a machine is installed, start-up, main
 * loop and exit screen follow in turn, and exceptions derived from std::exception become an exit
 * status through the fatal report.
 */
#include "shell/program.h"

#include <exception>

#include "datafile/data_file.h"
#include "platform/basic.h"
#include "platform/machine.h"
#include "records/load_data_file.h"
#include "records/records_state.h"
#include "shell/exit_screen.h"
#include "shell/fatal_report.h"
#include "shell/main_loop.h"
#include "shell/shell_state.h"
#include "shell/show_logo.h"
#include "storage/error.h"
#include "ui/ui_state.h"

namespace songbin {

namespace {

// Installs a machine for the run and puts back the one installed before, however the run ends.
class MachineInstallation {
 public:
  explicit MachineInstallation(Machine& machine) : previous_(InstalledMachine()) {
    InstallMachine(&machine);
  }
  MachineInstallation(const MachineInstallation&) = delete;
  MachineInstallation& operator=(const MachineInstallation&) = delete;
  ~MachineInstallation() { InstallMachine(previous_); }

 private:
  Machine* previous_;
};

// The file is made current last, because ResetProgramState resets the data file state and would
// undo an earlier choice.
void StartUp(const std::string& dataFile) {
  ShowLogo();
  SaveStartDirectory();
  ShowCursor(false);
  ResetProgramState();
  if (!dataFile.empty()) MakeFileCurrent(dataFile);
}

}  // namespace

void ResetProgramState() {
  ResetDataFileState();
  ResetRecordsState();
  ResetUiState();
  SaveStartDirectory();
}

int SongbinMain(Binding& binding, std::ostream& err, const std::string& dataFile) {
  Machine machine(binding);
  // Declared after the machine, so it is destroyed first and the previous machine is back before
  // this one goes. Standing outside the try block, it also keeps the machine installed while the
  // handlers report.
  MachineInstallation installation(machine);
  try {
    StartUp(dataFile);
    MainLoop();
    return ExitScreen();
  } catch (const SystemError& failure) {
    return FatalErrorReport(binding, err, failure);
  } catch (const std::exception& failure) {
    return FatalErrorReport(binding, err, failure.what());
  }
}

}  // namespace songbin
