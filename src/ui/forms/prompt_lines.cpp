/*
 * Builds the lines in one pass, always appending to the last; a lone line feed also splits, and
 * empty text gives one empty line.
 */
#include "ui/forms/prompt_lines.h"

namespace songbin {

std::vector<std::string> PromptLines(const std::string& text) {
  std::vector<std::string> lines(1);
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r' || text[i] == '\n') {
      if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
      lines.emplace_back();
      continue;
    }
    lines.back() += text[i];
  }
  return lines;
}

}  // namespace songbin
