// The command interpreter on the real terminal: the terminal handed over, with what the program
// wrote above the cursor, and taken back whole when the interpreter ends.
#include <unistd.h>

#include "storage/error.h"
#include "system/command_interpreter.h"
#include "system/current_directory.h"
#include "system/terminal/terminal_binding.h"
#include "text/codepage.h"

namespace songbin {

namespace {

// One row of cells as plain UTF-8 text, without its trailing blanks.
std::string RowText(const std::array<Cell, kScreenCols>& row, int cells) {
  std::string bytes;
  for (int col = 0; col < cells; ++col) bytes += static_cast<char>(row[col].ch);
  std::string text = Cp437ToUtf8(bytes);
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

}  // namespace

std::string TerminalBinding::HandOverText() const {
  std::string text;
  for (int row = 0; row < cursor_.row - 1; ++row) text += RowText(page_[row], kScreenCols) + "\r\n";
  text += RowText(page_[cursor_.row - 1], cursor_.col - 1);
  return text;
}

std::string TerminalBinding::UserShell() {
  return songbin::UserShell();
}

void TerminalBinding::RunCommandInterpreter(const std::string& shell) {
  Restore();
  // Off the program's screen, the interpreter starts on a cleared one under the same lines.
  WriteRaw(clearScreen_ + HandOverText());
  // The interpreter writes its prompt and errors on the terminal even when the program's own
  // error stream goes elsewhere.
  try {
    RunInteractiveShell(shell, {STDIN_FILENO, STDOUT_FILENO,
                                isatty(STDERR_FILENO) ? STDERR_FILENO : STDOUT_FILENO});
  } catch (const SystemError&) {
    TakeBack();  // the program goes on, or reports the failure on a terminal it restores
    throw;
  }
  TakeBack();
  // A terminal resized meanwhile told the interpreter, which held the foreground, not us.
  FollowTerminalSize();
}

std::string TerminalBinding::DriveOf(const std::string& directory) {
  return MountPointOf(directory);
}

void TerminalBinding::ChangeDirectory(const std::string& directory) {
  ChangeWorkingDirectory(directory);
}

}  // namespace songbin
