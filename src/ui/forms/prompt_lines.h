#pragma once
#include <string>
#include <vector>

namespace songbin {

// A prompt's lines: the text split at carriage returns (a line feed after one is dropped).
std::vector<std::string> PromptLines(const std::string& text);

}  // namespace songbin
