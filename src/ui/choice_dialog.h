#pragma once
#include <array>
#include <string>

namespace songbin {

// The message lines (1..10 shown; 0 never) and the answer ("Y" or "N") of the last ChoiceDialog.
using DialogText = std::array<std::string, 11>;
extern DialogText DialogLines;
extern std::string DialogAnswer;

inline constexpr int kDialogOk = 0;
inline constexpr int kDialogYesNo = 1;

// Empties all eleven DialogLines.
void ClearDialogLines();

// The message box: lines centred on rows top..bottom-1, buttons on row bottom ("[Y]es"/"[N]o" in
// mode 1, "OK?" in mode 0), a shadow unless noShadow. Beeps, waits for a key or a click, leaves
// the answer in DialogAnswer; the screen beneath comes back.
void ChoiceDialog(const DialogText& lines, int top, int bottom, int textColour, int backColour,
                  int shadowColour, int mode, int noShadow);

// The common case: lines cleared, `text` on line 2, rows 10 to 14, black shadow.
void MessageDialog(const std::string& text, int textColour, int backColour, int mode);

}  // namespace songbin
