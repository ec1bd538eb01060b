#pragma once
#include <ostream>
#include <string>

#include "platform/binding.h"
#include "storage/error.h"

namespace songbin {

// The fatal stop for a failure no recovery handles: gives the terminal back, then writes one
// line on `err` with the code's message and what the program was doing ("songbin: Disk full
// (error 61) while writing record 3 of MUSIC1.DAT"), and a second naming where the work the
// failure kept from being stored went (or the work itself, where no file could take it). Returns
// the exit status, 1.
int FatalErrorReport(Binding& binding, std::ostream& err, const SystemError& failure);
// The same for a failure that carries no code (a fault of the program itself).
int FatalErrorReport(Binding& binding, std::ostream& err, const std::string& what);

}  // namespace songbin
