#pragma once
// PC key codes for what the terminal library reports of a key.
#include <cstdint>
#include <optional>
#include <string>

namespace songbin {

// The PC key code (one character, or character 0 and a scan code) of one key read with
// get_wch: `functionKey` is true when it reported a key constant (KEY_UP, KEY_F(1), ...), false
// when `code` is a character. Nothing when the key has no PC code, such as a character that
// code page 437 cannot hold.
std::optional<std::string> PcKeyCode(bool functionKey, std::uint32_t code);

// What an ESC is that ncurses gave back on its own (it began no sequence ncurses knows), by what
// wgetch gave straight after it: `next` is a byte, a key constant, or ERR when nothing came.
// Nothing after it: the Esc key. `[` or `O`: the start of a sequence (CSI or SS3) that no PC key
// has, read to its end and ignored. Anything else (a byte that begins no sequence, a second ESC,
// a key ncurses has put together) is the Esc key and then that key: GNU screen holds a lone Esc
// and sends it with the next key, and the program has no Alt chords to read into it.
enum class EscapeStart { kEsc, kSequence, kEscThenKey };
EscapeStart AfterEscape(int next);

// Whether a spelling of a key that terminals send is taken over what the terminfo entry binds
// to those bytes (`definedAs`, from key_defined): where it binds nothing (0), or a key of the
// entry's own naming that no PC key is (an extended key, above KEY_MAX, as TERM=linux's kcbt2
// for ESC [ Z).
bool TakeKeySpelling(int definedAs);

}  // namespace songbin
