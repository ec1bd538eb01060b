#pragma once
// Code page 437 glyphs as Unicode, and the upper-casing of code page 850.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace songbin {

// The glyph a code page 437 byte shows (0 shows as a blank; 1..31 are the PC's symbols).
char32_t Cp437ToUnicode(std::uint8_t byte);
// The code page 437 byte that shows `cp`, if there is one.
std::optional<std::uint8_t> UnicodeToCp437(char32_t cp);

void AppendUtf8(std::string& out, char32_t cp);
// The length of the run of ASCII bytes (below 0x80) that `text` begins with, looked at eight bytes
// at a time: most text is ASCII, and needs no decoding.
std::size_t AsciiRunLength(std::string_view text);
// What NextUtf8 gives for a byte that is not part of a UTF-8 sequence.
inline constexpr char32_t kNotUtf8 = 0xFFFFFFFF;
// The character of `text` that begins at `i`, and `i` moved past it; kNotUtf8 for a byte that
// does not begin a whole, shortest-form sequence (a stray continuation byte, a lead byte without
// its continuation, an overlong or surrogate form), and `i` then moved past that one byte only.
char32_t NextUtf8(std::string_view text, std::size_t& i);
// Bytes of code page 437 as UTF-8 text.
std::string Cp437ToUtf8(std::string_view bytes);
// UTF-8 text as code page 437 bytes; characters without a glyph there, and each byte that is not
// part of a UTF-8 sequence, become '?'.
std::string Utf8ToCp437(std::string_view text);

// Upper-casing used for commands, answers and matching: a..z and the accented lower-case
// letters of code page 850 become their capitals; every other byte is unchanged.
std::uint8_t UpperCase(std::uint8_t byte);
std::string UpperCase(std::string_view bytes);

}  // namespace songbin
