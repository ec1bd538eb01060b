#pragma once
// The colours of the program's screens by the role they play. A screen's own layout (the status
// header, the logo, a record's fields) names its colours where it draws; the widgets and the
// messages take theirs from here.
#include "platform/colours.h"

namespace songbin {

namespace palette {
// The message dialog's boxes: a question, an alert (a failure or a refusal) and a notice.
inline constexpr Attribute kQuestion{kBrightWhite, kCyan};
inline constexpr Attribute kAlert{kBrightWhite, kRed};
inline constexpr Attribute kNotice{kYellow, kCyan};
// A recovery message's text, on red.
inline constexpr PcColour kRecoveryText = kYellow;
inline constexpr PcColour kRecoveryBack = kRed;
// The pop-up menu: its frame and hint, an item, the highlight bar and the title.
inline constexpr Attribute kMenuFrame{kBrightWhite, kRed};
inline constexpr Attribute kMenuItem{kBlack, kLightGrey};
inline constexpr Attribute kMenuHighlight{kYellow, kBlue};
// The colour a menu leaves set for the screens that follow it.
inline constexpr PcColour kAfterMenu = kLightGrey;
// Every box's shadow.
inline constexpr PcColour kShadow = kBlack;
// The message dialog's shadowed buttons, raised and pressed.
inline constexpr PcColour kDialogButtonFace = kDarkGrey, kDialogButtonText = kLightGrey;
inline constexpr PcColour kDialogPressedFace = kLightGrey, kDialogPressedText = kYellow;
}  // namespace palette

// The forms' colours.
namespace form_colours {
inline constexpr PcColour kText = kBlack, kBack = kLightGrey;           // window, labels, frames
inline constexpr PcColour kTitle = kBrightWhite, kTitleBack = kBlue;    // the window's title
inline constexpr PcColour kField = kBrightWhite, kFieldBack = kBlue;    // a text box's text
inline constexpr PcColour kChosen = kBrightWhite, kChosenBack = kBlue;  // a list's selection
inline constexpr PcColour kIdleChosenBack = kCyan;       // a list's selection, not focused
inline constexpr PcColour kFocusCaption = kBrightWhite;  // a focused button's caption
}  // namespace form_colours

}  // namespace songbin
