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

}  // namespace songbin
