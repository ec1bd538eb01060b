#pragma once

namespace songbin {

// Puts the widgets' shared results (MenuChoice, DialogLines, DialogAnswer, FileChosen) and the
// mouse module back to their start-up values.
void ResetUiState();

}  // namespace songbin
