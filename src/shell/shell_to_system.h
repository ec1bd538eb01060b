#pragma once

namespace songbin {

// "SHELL to DOS": the user's command interpreter on a cleared screen under "Type 'EXIT' to
// return to Program"; afterwards the start-up drive and directory are current again, whatever
// the user changed in the interpreter. A failure here (an interpreter that cannot start, a
// start-up directory gone) has no recovery: it ends the program with the fatal report.
void ShellToSystem();

}  // namespace songbin
