// The message box: up to ten centred lines and either "[Y]es"/"[N]o" or one "OK?" button, drawn
// on page 1 over a copy of page 0, inside a modal overlay so the screen beneath comes back. It
// beeps, waits for a key or a click on a button, and leaves the answer in DialogAnswer.
#include "ui/choice_dialog.h"

#include "platform/basic.h"
#include "platform/codepage.h"
#include "platform/numbers.h"
#include "ui/button.h"
#include "ui/modal_overlay.h"
#include "ui/mouse.h"

namespace songbin {

DialogText DialogLines;
std::string DialogAnswer;

namespace {

constexpr int kFaceColour = 8, kTextColour = 7, kShadowColour = 8;
constexpr int kPressedFace = 7, kPressedText = 14, kPressedShadow = 0;

struct DialogButton {
  int column;
  const char* caption;
  int left, right;  // the face, in the driver's units (exclusive)
  const char* answer;
};
constexpr DialogButton kYes{30, "[Y]es", 231, 297, "Y"};
constexpr DialogButton kNo{43, "[N]o", 335, 393, "N"};
constexpr DialogButton kOk{37, "OK?", 287, 344, "Y"};

struct Dialog {
  int top;
  int bottom;
  int textColour;
  int backColour;
  int mode;
};

void DrawBox(const Dialog& d) {
  Color(d.textColour, d.backColour);
  for (int row = d.top; row <= d.bottom; ++row) {
    Locate(row, 20);
    PrintRepeat(0, 40);
    Locate(row, 20);
    PrintRepeat(179, 1);
    Locate(row, 60);
    PrintRepeat(179, 1);
  }
  for (int row : {d.top - 1, d.bottom + 1}) {
    Locate(row, 21);
    PrintRepeat(196, 39);
  }
  Locate(d.top - 1, 20);
  PrintRepeat(218, 1);
  Locate(d.bottom + 1, 20);
  PrintRepeat(192, 1);
  Locate(d.top - 1, 60);
  PrintRepeat(191, 1);
  Locate(d.bottom + 1, 60);
  PrintRepeat(217, 1);
}

void DrawShadow(const Dialog& d, int shadowColour) {
  Color(shadowColour);
  for (int row = d.top; row <= d.bottom + 2; ++row) {
    Locate(row, 61);
    PrintRepeat(219, 2);
  }
  Locate(d.bottom + 2, 22);
  PrintRepeat(219, 40);
}

void DrawLines(const Dialog& d, const DialogText& lines) {
  Color(d.textColour, d.backColour);
  for (int k = 1; k <= 10; ++k) {
    if (lines[k].empty()) continue;
    Locate(d.top + k - 1, CentredColumn(static_cast<int>(lines[k].size())));
    Print(lines[k]);
  }
}

void DrawRaised(const Dialog& d, int column, const std::string& caption) {
  DrawButton(d.bottom, column, caption, d.backColour, kFaceColour, kTextColour, kShadowColour, 0,
             0);
}

void DrawPressed(const Dialog& d, int column, const std::string& caption, int waitMode) {
  DrawButton(d.bottom, column, caption, d.backColour, kPressedFace, kPressedText, kPressedShadow, 1,
             waitMode);
}

void DrawButtons(const Dialog& d) {
  if (d.mode == kDialogYesNo) {
    DrawRaised(d, kYes.column, kYes.caption);
    DrawRaised(d, kNo.column, kNo.caption);
  } else {
    DrawRaised(d, kOk.column, kOk.caption);
  }
}

// The button whose face lies under horizontal position x, if any.
const DialogButton* ButtonAt(const Dialog& d, int x) {
  const auto on = [x](const DialogButton& b) { return b.left < x && x < b.right; };
  if (d.mode == kDialogYesNo) {
    if (on(kYes)) return &kYes;
    if (on(kNo)) return &kNo;
  } else if (on(kOk)) {
    return &kOk;
  }
  return nullptr;
}

struct Answer {
  std::string text;
  bool byMouse = false;  // the left button was pressed on the button row
};

// Waits for a key or a click on a button. An answer closes the dialog as soon as it is known: a
// key as it is read, a click once the button is released.
Answer WaitForAnswer(const Dialog& d) {
  Answer answer;
  for (;;) {
    int y = 0, x = 0, left = 0, right = 0;
    MouseShow();
    MousePoll(y, x, left, right);
    if (left != 0 && y == 8 * (d.bottom - 1)) {
      // From the first press on the button row only a click on a button answers; a key typed
      // just before the press does not.
      answer.byMouse = true;
      if (const DialogButton* button = ButtonAt(d, x)) {
        DrawPressed(d, button->column, button->caption, 1);
        DrawRaised(d, button->column, button->caption);
        MouseHide();
        answer.text = button->answer;
        return answer;
      }
    }
    if (left == 0 && !answer.byMouse) {
      answer.text = UpperCase(InKey());
      if (answer.text == keys::kEnter) answer.text = "Y";
      if (answer.text == "Y" || answer.text == "N") return answer;
    }
  }
}

// A keyboard answer presses the matching button briefly.
void AnimateKeyAnswer(const Dialog& d) {
  if (d.mode == kDialogYesNo) {
    const DialogButton& button = DialogAnswer == "N" ? kNo : kYes;
    DrawPressed(d, button.column, button.caption, 0);
    DrawRaised(d, button.column, button.caption);
  } else {
    DrawPressed(d, kOk.column, "OK", 0);
    DrawRaised(d, kOk.column, "OK");
    DialogAnswer = "Y";
  }
}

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
  if (noShadow == 0) DrawShadow(d, shadowColour);
  DrawLines(d, lines);
  DrawButtons(d);
  ScreenPages(1, 1);

  const Answer answer = WaitForAnswer(d);
  DialogAnswer = answer.text;
  if (!answer.byMouse) AnimateKeyAnswer(d);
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
