// The message box: up to ten centred lines and either "[Y]es"/"[N]o" or one "OK?" button, drawn
// on page 1 over a copy of page 0, inside a modal overlay so the screen beneath comes back. It
// beeps, waits for a key or a click on a button, and leaves the answer in DialogAnswer.
#include "ui/choice_dialog.h"

#include <vector>

#include "platform/basic.h"
#include "text/numbers.h"
#include "ui/forms/button_row.h"
#include "ui/forms/control.h"
#include "ui/forms/view.h"
#include "ui/modal_overlay.h"
#include "ui/mouse.h"
#include "ui/palette.h"

namespace songbin {

DialogText DialogLines;
std::string DialogAnswer;

namespace {

using Dialog = DialogOptions;

// The box: a single frame from the row above `top` to the row below `bottom`, columns 20 to 60,
// blank inside.
CellRect Box(const Dialog& d) {
  return {d.top - 1, 20, d.bottom - d.top + 3, 41};
}

void DrawBox(const Dialog& d) {
  FillCells({d.top, 21, d.bottom - d.top + 1, 39}, d.text, d.back);
  DrawFrame(Box(d), d.text, d.back);
}

void DrawLines(const Dialog& d, const DialogText& lines) {
  Color(d.text, d.back);
  for (int k = 1; k <= 10; ++k) {
    if (lines[k].empty()) continue;
    Locate(d.top + k - 1, CentredColumn(static_cast<int>(lines[k].size())));
    Print(lines[k]);
  }
}

// The buttons of the mode, raised and pressed on the box: "[Y]es" (Y or Enter) and "[N]o" (N),
// or "OK?" (Y, N or Enter), which shows "OK" while a key presses it.
std::vector<RowButton> Buttons(const Dialog& d) {
  if (d.buttons == kDialogYesNo) return {{30, "[Y]es", 0, {keys::kEnter}}, {43, "[N]o"}};
  return {{37, "OK?", 0, {"Y", "N", keys::kEnter}, "OK"}};
}
ShadowedLooks Looks(const Dialog& d) {
  using namespace palette;
  return {.raised = {.back = d.back,
                     .face = kDialogButtonFace,
                     .text = kDialogButtonText,
                     .shadow = kDialogButtonFace},
          .pressed = {.back = d.back,
                      .face = kDialogPressedFace,
                      .text = kDialogPressedText,
                      .shadow = kShadow}};
}

// The button row waits for a button's key or a click on a button. Once the left button has been
// pressed on the row, only a click on a button answers: no key is read any more.
class DialogView : public View {
 public:
  explicit DialogView(const Dialog& d) : dialog_(d), row_(d.bottom, Buttons(d), Looks(d)) {
    row_.onChosen = [this](int button) {
      MouseHide();
      no_ = dialog_.buttons == kDialogYesNo && button == 1;
      Close();
    };
    Add(row_);
  }

  // "N" for "[N]o"; "Y" for "[Y]es" and for "OK?".
  std::string Answer() const { return no_ ? "N" : "Y"; }

 protected:
  bool ReadsKeys(const MouseCell& pointer) const override {
    return !pointer.left && !row_.Touched();
  }

 private:
  const Dialog& dialog_;
  ButtonRow row_;
  bool no_ = false;
};

}  // namespace

void ClearDialogLines() {
  for (std::string& line : DialogLines) line.clear();
}

void ChoiceDialog(const DialogText& lines, const DialogOptions& options) {
  const Dialog& d = options;
  const ModalOverlay overlay;
  MouseHide();
  DialogAnswer.clear();
  Tone(150, 1);
  CopyPage(0, 1);
  ScreenPages(1, 0);
  DrawBox(d);
  if (!d.noShadow) DrawBoxShadow(Box(d), d.shadow, d.back);
  DrawLines(d, lines);
  ScreenPages(1, 1);
  DialogView view(d);

  view.Run();
  DialogAnswer = view.Answer();
  MouseHide();
  ScreenPages(0, 0);
  MouseShow();
}

void MessageDialog(const std::string& text, const Attribute& colours, DialogButtons buttons) {
  ClearDialogLines();
  DialogLines[2] = text;
  ChoiceDialog(DialogLines, {.text = colours.fore, .back = colours.back, .buttons = buttons});
}

}  // namespace songbin
