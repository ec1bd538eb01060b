// The message box: up to ten centred lines and either "[Y]es"/"[N]o" or one "OK?" button, drawn
// on page 1 over a copy of page 0, inside a modal overlay so the screen beneath comes back. It
// beeps, waits for a key or a click on a button, and leaves the answer in DialogAnswer.
#include "ui/choice_dialog.h"

#include <vector>

#include "platform/basic.h"
#include "platform/codepage.h"
#include "platform/numbers.h"
#include "ui/forms/button_row.h"
#include "ui/forms/control.h"
#include "ui/forms/view.h"
#include "ui/modal_overlay.h"
#include "ui/mouse.h"

namespace songbin {

DialogText DialogLines;
std::string DialogAnswer;

namespace {

struct Dialog {
  int top;
  int bottom;
  int textColour;
  int backColour;
  int mode;
};

// The box: a single frame from the row above `top` to the row below `bottom`, columns 20 to 60,
// blank inside.
CellRect Box(const Dialog& d) {
  return {d.top - 1, 20, d.bottom - d.top + 3, 41};
}

void DrawBox(const Dialog& d) {
  FillCells({d.top, 21, d.bottom - d.top + 1, 39}, d.textColour, d.backColour);
  DrawFrame(Box(d), d.textColour, d.backColour);
}

void DrawLines(const Dialog& d, const DialogText& lines) {
  Color(d.textColour, d.backColour);
  for (int k = 1; k <= 10; ++k) {
    if (lines[k].empty()) continue;
    Locate(d.top + k - 1, CentredColumn(static_cast<int>(lines[k].size())));
    Print(lines[k]);
  }
}

// The buttons of the mode, "[Y]es" and "[N]o" or "OK?", raised and pressed on the box.
std::vector<RowButton> Buttons(const Dialog& d) {
  if (d.mode == kDialogYesNo) return {{30, "[Y]es"}, {43, "[N]o"}};
  return {{37, "OK?"}};
}
ShadowedLooks Looks(const Dialog& d) {
  return {.raised = {.back = d.backColour, .face = 8, .text = 7, .shadow = 8},
          .pressed = {.back = d.backColour, .face = 7, .text = 14, .shadow = 0}};
}

// The button row waits for a key or a click on a button. Once the left button has been pressed
// on the row, only a click on a button answers: no key is read any more.
class DialogView : public View {
 public:
  explicit DialogView(const Dialog& d) : dialog_(d), row_(d.bottom, Buttons(d), Looks(d)) {
    row_.onChosen = [this](int button) {
      MouseHide();
      answer = dialog_.mode == kDialogYesNo && button == 1 ? "N" : "Y";
      Close();
    };
    Add(row_);
  }

  // A keyboard answer presses the matching button briefly ("OK" for "OK?").
  void AnimateKeyAnswer() {
    if (dialog_.mode == kDialogYesNo) {
      row_.Animate(DialogAnswer == "N" ? 1 : 0);
    } else {
      row_.Animate(0, "OK");
      DialogAnswer = "Y";
    }
  }
  bool ByMouse() const { return row_.Touched(); }

  std::string answer;

 protected:
  void UnusedKey(const std::string& key) override {
    answer = UpperCase(key);
    if (answer == keys::kEnter) answer = "Y";
    if (answer == "Y" || answer == "N") Close();
  }
  bool ReadsKeys(const MouseCell& pointer) const override {
    return !pointer.left && !row_.Touched();
  }

 private:
  const Dialog& dialog_;
  ButtonRow row_;
};

}  // namespace

void ClearDialogLines() {
  for (std::string& line : DialogLines) line.clear();
}

void ChoiceDialog(const DialogText& lines, int top, int bottom, int textColour, int backColour,
                  int shadowColour, int mode, int noShadow) {
  const Dialog d{top, bottom, textColour, backColour, mode};
  const ModalOverlay overlay;
  MouseHide();
  DialogAnswer.clear();
  Tone(150, 1);
  CopyPage(0, 1);
  ScreenPages(1, 0);
  DrawBox(d);
  if (noShadow == 0) DrawBoxShadow(Box(d), shadowColour, backColour);
  DrawLines(d, lines);
  ScreenPages(1, 1);
  DialogView view(d);

  view.Run();
  DialogAnswer = view.answer;
  if (!view.ByMouse()) view.AnimateKeyAnswer();
  DialogAnswer = UpperCase(DialogAnswer);
  MouseHide();
  ScreenPages(0, 0);
  MouseShow();
}

void MessageDialog(const std::string& text, int textColour, int backColour, int mode) {
  ClearDialogLines();
  DialogLines[2] = text;
  ChoiceDialog(DialogLines, 10, 14, textColour, backColour, 0, mode, 0);
}

}  // namespace songbin
