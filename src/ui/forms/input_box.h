#pragma once
#include <string>

namespace songbin {

// The input box: a modal window centred on the screen with a title, the prompt's lines (joined
// by carriage returns), one text field holding `initial`, and OK and Cancel. Enter or OK gives
// the text as typed; Esc or Cancel gives an empty text.
std::string InputBox(const std::string& prompt, const std::string& title,
                     const std::string& initial = {});

}  // namespace songbin
