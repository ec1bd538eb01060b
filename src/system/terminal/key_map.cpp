/*
 * Turns a key code read through ncurses into the string that stands for the PC key, or into
 * nothing. The caller's flag picks one of two routes, as the same number can be a key constant or
 * a character: constants go through ranges and a table, characters through code page 437. Two
 * small rules for the input reader sit beside them, on what an ESC begins and which key bindings
 * may be replaced. No state is kept between calls.
 */
#include "system/terminal/key_map.h"

#include "platform/machine.h"
#include "system/terminal/curses_api.h"
#include "text/codepage.h"

namespace songbin {

namespace {

struct FunctionKey {
  std::uint32_t curses;
  int scan;
};

// Scan codes of the PC keyboard. Shifted and control function keys are F13..F22 and F25..F34 in
// xterm-like terminals.
constexpr FunctionKey kFunctionKeys[] = {
    {KEY_UP, keys::kScanUp},        {KEY_DOWN, keys::kScanDown},  {KEY_LEFT, keys::kScanLeft},
    {KEY_RIGHT, keys::kScanRight},  {KEY_HOME, keys::kScanHome},  {KEY_END, keys::kScanEnd},
    {KEY_PPAGE, keys::kScanPgUp},   {KEY_NPAGE, keys::kScanPgDn}, {KEY_IC, keys::kScanIns},
    {KEY_DC, keys::kScanDel},       {KEY_A1, keys::kScanHome},    {KEY_A3, keys::kScanPgUp},
    {KEY_B2, keys::kScanCentre},    {KEY_C1, keys::kScanEnd},     {KEY_C3, keys::kScanPgDn},
    {KEY_BTAB, keys::kScanBackTab}, {KEY_F(11), keys::kScanF11},  {KEY_F(12), keys::kScanF12},
};

std::optional<std::string> FunctionKeyCode(std::uint32_t code) {
  if (code == KEY_ENTER) return keys::kEnter;
  if (code == KEY_BACKSPACE) return keys::kBackspace;
  // KEY_F numbers run in sequence, so the offset from the first key carries over to the scan code:
  // KEY_F(3) gives kScanF1 + 2.
  if (code >= static_cast<std::uint32_t>(KEY_F(1)) && code <= static_cast<std::uint32_t>(KEY_F(10)))
    return keys::Extended(keys::kScanF1 + static_cast<int>(code - KEY_F(1)));
  if (code >= static_cast<std::uint32_t>(KEY_F(13)) &&
      code <= static_cast<std::uint32_t>(KEY_F(22)))
    return keys::Extended(keys::kScanShiftF1 + static_cast<int>(code - KEY_F(13)));
  if (code >= static_cast<std::uint32_t>(KEY_F(25)) &&
      code <= static_cast<std::uint32_t>(KEY_F(34)))
    return keys::Extended(keys::kScanCtrlF1 + static_cast<int>(code - KEY_F(25)));
  for (const FunctionKey& key : kFunctionKeys)
    if (key.curses == code) return keys::Extended(key.scan);
  return std::nullopt;
}

std::optional<std::string> CharacterCode(std::uint32_t code) {
  switch (code) {
    case '\r':
    case '\n':
      return keys::kEnter;
    case 8:
    case 127:
      return keys::kBackspace;
    case 0:
      return keys::Extended(keys::kScanCtrlAt);  // as the PC reports it
    default:
      break;
  }
  // Codes 8, 10 and 13 were taken above, so Ctrl-H arrives as Backspace and Ctrl-J as Enter.
  if (code < 32) return std::string(1, static_cast<char>(code));  // Ctrl-letters, Esc, Tab
  auto byte = UnicodeToCp437(static_cast<char32_t>(code));
  if (!byte) return std::nullopt;
  return std::string(1, static_cast<char>(*byte));
}

}  // namespace

std::optional<std::string> PcKeyCode(bool functionKey, std::uint32_t code) {
  return functionKey ? FunctionKeyCode(code) : CharacterCode(code);
}

EscapeStart AfterEscape(int next) {
  if (next == ERR) return EscapeStart::kEsc;
  if (next == '[' || next == 'O') return EscapeStart::kSequence;
  return EscapeStart::kEscThenKey;
}

bool TakeKeySpelling(int definedAs) {
  // key_defined gives -1 where the bytes begin a longer bound sequence; that fails both tests, so
  // the longer binding stays.
  return definedAs == 0 || definedAs > KEY_MAX;
}

}  // namespace songbin
