#pragma once
#include <array>
#include <string>

#include "platform/colours.h"

namespace songbin {

// The message lines (1..10 shown; 0 never) and the answer ("Y" or "N") of the last ChoiceDialog.
using DialogText = std::array<std::string, 11>;
extern DialogText DialogLines;
extern std::string DialogAnswer;

// The dialog's buttons: one "OK?", or "[Y]es" and "[N]o".
enum class DialogButtons { kOk, kYesNo };
inline constexpr DialogButtons kDialogOk = DialogButtons::kOk;
inline constexpr DialogButtons kDialogYesNo = DialogButtons::kYesNo;

// Where the dialog stands and how it looks: its lines on rows top..bottom-1 and its buttons on
// row bottom, in `text` on `back`, over a shadow in `shadow` unless `noShadow`.
struct DialogOptions {
  int top = 10;
  int bottom = 14;
  PcColour text = kBrightWhite;
  PcColour back = kCyan;
  PcColour shadow = kBlack;
  DialogButtons buttons = kDialogOk;
  bool noShadow = false;
};

// Empties all eleven DialogLines.
void ClearDialogLines();

// The message box: lines centred, with "[Y]es"/"[N]o" or "OK?" below them. Beeps, waits for a
// key or a click, leaves the answer in DialogAnswer; the screen beneath comes back.
// ChoiceDialog(DialogLines, {.top = 10, .bottom = 14, .text = kBrightWhite, .back = kCyan,
//                            .buttons = kDialogYesNo})
void ChoiceDialog(const DialogText& lines, const DialogOptions& options);

// The common case: lines cleared, `text` on line 2, rows 10 to 14, black shadow.
void MessageDialog(const std::string& text, const Attribute& colours, DialogButtons buttons);

}  // namespace songbin
