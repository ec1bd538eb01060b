#pragma once
// A line typed at the cursor and edited there with the keys of a LineEditor, until Enter: it
// runs on over the rows below as the screen's text does (scrolling inside the text window), and
// Enter moves the cursor to the start of the next line. The cursor shows while typing, as a
// block while overwriting.
#include <cstddef>
#include <functional>
#include <string>

namespace songbin {

// The line as typed. `accepts` is the line's rule (LineEditor::accepts).
std::string EditedLineInput(std::size_t maxLength = 255,
                            std::function<bool(const std::string&)> accepts = {});

}  // namespace songbin
