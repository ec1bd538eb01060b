#pragma once
#include <string>

namespace songbin {

// The message box: a modal window centred on the screen with a title, the text's lines (joined
// by carriage returns) and one OK button, which Enter, Esc, Space or a click presses.
void MessageBox(const std::string& text, const std::string& title);

}  // namespace songbin
