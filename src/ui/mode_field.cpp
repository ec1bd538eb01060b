/*
 * Prints a text at one fixed place; its own trailing blanks must cover a longer predecessor.
 */
#include "ui/mode_field.h"

#include "platform/basic.h"

namespace songbin {

void WriteModeField(const std::string& text) {
  Locate(kModeFieldRow, kModeFieldColumn);
  Color(kLightGrey, kBlue);
  Print(text);
}

}  // namespace songbin
