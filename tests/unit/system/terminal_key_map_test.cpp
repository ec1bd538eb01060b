#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "platform/machine.h"
#include "system/terminal/curses_api.h"
#include "system/terminal/key_map.h"

namespace songbin {
namespace {

struct KeyCase {
  const char* name;
  bool functionKey;
  std::uint32_t code;
  std::optional<std::string> expected;
};

std::string Show(const std::optional<std::string>& key) {
  if (!key) return "(none)";
  std::string out;
  for (unsigned char c : *key) out += std::to_string(c) + " ";
  return out;
}

TEST(TerminalKeyMap, TerminalKeysBecomePcKeyCodes) {
  using keys::Extended;
  const KeyCase cases[] = {
      // Enter, Backspace, Tab and Esc in every form the terminal sends them.
      {"CR", false, '\r', "\r"},
      {"LF", false, '\n', "\r"},
      {"KEY_ENTER", true, KEY_ENTER, "\r"},
      {"BS", false, 8, "\b"},
      {"DEL char", false, 127, "\b"},
      {"KEY_BACKSPACE", true, KEY_BACKSPACE, "\b"},
      {"Tab", false, '\t', "\t"},
      {"Esc", false, 27, "\x1b"},
      // Control keys stay the characters a PC gives (raw mode: Ctrl-C is an ordinary key).
      {"Ctrl-C", false, 3, "\x03"},
      {"Ctrl-@", false, 0, Extended(3)},
      // Cursor and editing keys, keypad forms included.
      {"Up", true, KEY_UP, Extended(72)},
      {"Down", true, KEY_DOWN, Extended(80)},
      {"Left", true, KEY_LEFT, Extended(75)},
      {"Right", true, KEY_RIGHT, Extended(77)},
      {"Home", true, KEY_HOME, Extended(71)},
      {"End", true, KEY_END, Extended(79)},
      {"PgUp", true, KEY_PPAGE, Extended(73)},
      {"PgDn", true, KEY_NPAGE, Extended(81)},
      {"Ins", true, KEY_IC, Extended(82)},
      {"Del", true, KEY_DC, Extended(83)},
      {"keypad Home", true, KEY_A1, Extended(71)},
      {"keypad End", true, KEY_C1, Extended(79)},
      {"keypad PgDn", true, KEY_C3, Extended(81)},
      {"Shift-Tab", true, KEY_BTAB, Extended(15)},
      // Function keys: F1..F10 are 59..68; shifted F1 is 84.
      {"F1", true, static_cast<std::uint32_t>(KEY_F(1)), Extended(59)},
      {"F5", true, static_cast<std::uint32_t>(KEY_F(5)), Extended(63)},
      {"F10", true, static_cast<std::uint32_t>(KEY_F(10)), Extended(68)},
      {"F12", true, static_cast<std::uint32_t>(KEY_F(12)), Extended(134)},
      {"Shift-F1", true, static_cast<std::uint32_t>(KEY_F(13)), Extended(84)},
      {"Shift-F10", true, static_cast<std::uint32_t>(KEY_F(22)), Extended(93)},
      // Printable characters become their code page 437 byte.
      {"digit", false, '8', "8"},
      {"letter", false, 'y', "y"},
      {"space", false, ' ', " "},
      {"e acute", false, U'é', "\x82"},
      {"box line", false, U'─', "\xc4"},
      {"pound", false, U'£', "\x9c"},
      // What code page 437 cannot hold is refused, not stored as something else.
      {"euro", false, U'€', std::nullopt},
      {"C1 control", false, 0x85, std::nullopt},
      {"CJK", false, U'語', std::nullopt},
      {"emoji", false, 0x1F600, std::nullopt},
      {"unknown function key", true, KEY_SLEFT, std::nullopt},
      {"mouse is not a key", true, KEY_MOUSE, std::nullopt},
  };
  for (const KeyCase& c : cases) {
    EXPECT_EQ(Show(PcKeyCode(c.functionKey, c.code)), Show(c.expected)) << c.name;
  }
}

// What comes straight after an ESC that began no sequence ncurses knows.
TEST(TerminalKeyMap, WhatFollowsAnEscDecidesWhatItIs) {
  struct EscCase {
    const char* name;
    int next;
    EscapeStart expected;
  };
  const EscCase cases[] = {
      {"nothing: a lone Esc", ERR, EscapeStart::kEsc},
      {"CSI of a sequence no PC key has", '[', EscapeStart::kSequence},
      {"SS3 of a sequence no PC key has", 'O', EscapeStart::kSequence},
      // GNU screen sends a held Esc with the next key: Esc, then that key.
      {"a digit", '2', EscapeStart::kEscThenKey},
      {"Enter", '\r', EscapeStart::kEscThenKey},
      {"a letter (no Alt chords)", 'x', EscapeStart::kEscThenKey},
      {"lower-case o is no SS3", 'o', EscapeStart::kEscThenKey},
      {"a second ESC", 27, EscapeStart::kEscThenKey},
      {"a UTF-8 lead byte", 0xC3, EscapeStart::kEscThenKey},
      {"a key ncurses put together", KEY_UP, EscapeStart::kEscThenKey},
      {"a mouse report", KEY_MOUSE, EscapeStart::kEscThenKey},
  };
  for (const EscCase& c : cases)
    EXPECT_EQ(static_cast<int>(AfterEscape(c.next)), static_cast<int>(c.expected)) << c.name;
}

// The spellings terminals send are taken where the entry binds the bytes to nothing or to a key
// of its own naming, and left to the entry where it binds them to a key of its own.
TEST(TerminalKeyMap, KeySpellingsGiveWayOnlyToTheEntrysOwnKeys) {
  EXPECT_TRUE(TakeKeySpelling(0)) << "bound to nothing";
  EXPECT_TRUE(TakeKeySpelling(KEY_MAX + 1)) << "TERM=linux binds ESC [ Z to kcbt2";
  EXPECT_FALSE(TakeKeySpelling(KEY_BTAB));
  EXPECT_FALSE(TakeKeySpelling(KEY_F(1)));
  EXPECT_FALSE(TakeKeySpelling(-1)) << "a prefix of longer sequences the entry binds";
}

}  // namespace
}  // namespace songbin
