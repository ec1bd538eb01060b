#pragma once
#include <string>

namespace songbin {

// The message for a file name that breaks a naming rule, checked as typed in this order: more
// than 12 characters, a comma, a second ".", more than 3 characters after the ".", more than 8
// characters without a "."; empty when the name passes.
std::string FileNameRuleMessage(const std::string& answer);

// Asks for a new file name, checks it, makes the named file in the working directory the current
// data file (created empty when no file of that name, in any case, exists) and refuses one of
// more than 32000 records.
void CreateDataFile();

}  // namespace songbin
