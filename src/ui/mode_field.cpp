#include "ui/mode_field.h"

#include "platform/basic.h"

namespace songbin {

void WriteModeField(const std::string& text) {
  Locate(kModeFieldRow, kModeFieldColumn);
  Color(7, 1);
  Print(text);
}

}  // namespace songbin
