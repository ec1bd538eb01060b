#pragma once

namespace songbin {

// Two pages of instructions behind the main-menu choice "Instructions": N at "More (Y/n)?"
// ends after the first, any other key shows the second; a key there returns.
void ShowInstructions();

}  // namespace songbin
