/*
 * Decides whether a caught failure can be resumed from, and tells the user why if the rule has a
 * message. Rules are tried in table order and the first match supplies tone and message; false
 * leaves the failure to the caller. The message is built in the shared DialogLines, so their
 * earlier text is lost.
 */
#include "ui/error_recovery.h"

#include <algorithm>

#include "platform/basic.h"
#include "ui/choice_dialog.h"
#include "ui/file_notices.h"
#include "ui/mouse.h"
#include "ui/palette.h"

namespace songbin {

namespace {

// A rule without codes takes every failure, so rules placed after it are never reached.
bool Handles(const RecoveryRule& rule, ErrorCode code) {
  return rule.codes.empty() ||
         std::find(rule.codes.begin(), rule.codes.end(), code) != rule.codes.end();
}

}  // namespace

bool Recover(const SystemError& failure, std::span<const RecoveryRule> rules) {
  const auto rule = std::find_if(rules.begin(), rules.end(),
                                 [&](const RecoveryRule& r) { return Handles(r, failure.code()); });
  if (rule == rules.end()) return false;
  MouseHide();
  if (rule->toneHz != 0) Tone(rule->toneHz, 1);
  if (!rule->message.empty()) {
    ClearDialogLines();
    DialogLines[2] = rule->message;
    // Work the failure kept from being stored went beside the data file: where, under the message.
    if (!failure.keptPath().empty()) DialogLines[3] = "Kept in " + Fitted(failure.keptPath(), 30);
    ChoiceDialog(DialogLines,
                 {.text = rule->textColour, .back = palette::kRecoveryBack, .buttons = kDialogOk});
  }
  return true;
}

}  // namespace songbin
