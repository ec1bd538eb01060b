/*
 * Builds the candidate texts from longest to shortest and returns the first that fits the width.
 */
#include "system/terminal/size_request.h"

#include "platform/screen.h"

namespace songbin {

std::string SizeRequestText(int cols, int rows) {
  const std::string need = std::to_string(kScreenCols) + " x " + std::to_string(kScreenRows);
  const std::string now = " (now " + std::to_string(cols) + " x " + std::to_string(rows) + ")";
  const std::string forms[] = {
      "Please enlarge the terminal to " + need + now,
      "Enlarge the terminal to " + need + now,
      "Enlarge to " + need + now,
      "Enlarge to " + need,
      need,
  };
  // At 40 x 20 the forms take 52, 45 and 32 characters, so the third is returned.
  for (const std::string& form : forms)
    if (static_cast<int>(form.size()) <= cols) return form;
  return std::to_string(kScreenCols) + "x" + std::to_string(kScreenRows);
}

}  // namespace songbin
