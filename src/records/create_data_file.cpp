/*
 * Prompts for a data file name, checks it and makes it current. The name rules run on the raw
 * answer, before trimming and upper-casing, and the result goes to OpenAndCheckCapacity with the
 * earlier names for recovery.
 */
#include "records/create_data_file.h"

#include "datafile/data_file.h"
#include "records/open_checked.h"
#include "text/codepage.h"
#include "ui/choice_dialog.h"
#include "ui/forms/input_box.h"
#include "ui/palette.h"

namespace songbin {

namespace {

constexpr const char* kPrompt = "Please input valid NEW\rDOS filename:\r\r[ENTER] alone to cancel";

std::string Trimmed(const std::string& text) {
  const std::size_t first = text.find_first_not_of(' ');
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

}  // namespace

std::string FileNameRuleMessage(const std::string& answer) {
  const std::size_t length = answer.size();
  std::size_t dot = 0;
  // Counting from 1 lets dot == 0 mean none seen. "SONGS.DAT" has length 9 and dot 6, leaving 3
  // characters, which passes. An empty answer skips the loop and passes too.
  for (std::size_t k = 1; k <= length; ++k) {
    if (length > 12) return "Filename too long";
    const char ch = answer[k - 1];
    if (ch == ',') return "No comma allowed in filename";
    if (ch == '.') {
      if (dot != 0) return "Only one '.' allowed in filename";
      dot = k;
      if (length - dot > 3) return "Invalid filename format";
    }
  }
  if (dot == 0 && length > 8) return "Up to 8 letters allowed before '.'";
  return {};
}

void CreateDataFile() {
  // Taken before the globals are overwritten below.
  const CurrentNames previous = TakeCurrentNames();
  std::string answer = InputBox(kPrompt, "Create New File");
  const std::string message = FileNameRuleMessage(answer);
  if (!message.empty()) {
    MessageDialog(message, palette::kNotice, kDialogOk);
    // A refused name then counts as an empty one, so the default file becomes current.
    answer.clear();
  }
  // Blanks alone are no name: they count as Enter alone.
  const std::string name = Trimmed(UpperCase(answer));
  CurrentFileName = name.empty() ? std::string(kDefaultDataFile) : name;
  CurrentFile = NameOnDisk(CurrentFileName);
  OpenAndCheckCapacity(previous);
}

}  // namespace songbin
