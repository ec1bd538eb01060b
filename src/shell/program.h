#pragma once
#include <ostream>
#include <string>

#include "platform/binding.h"

namespace songbin {

// Sets every shared variable of the program to its start-up value (a test starts from these).
void ResetProgramState();

// The whole program on `binding`: start-up, the main loop, the exit screen. A failure that no
// recovery handles ends it with the fatal report on `err`. Returns the exit status. With a
// `dataFile` (a full path) that file is current from the start instead of MUSIC1.DAT.
int SongbinMain(Binding& binding, std::ostream& err, const std::string& dataFile = {});

}  // namespace songbin
