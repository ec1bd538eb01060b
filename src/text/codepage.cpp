/*
 * Converts between code page 437 bytes, Unicode and UTF-8, and upper-cases bytes. The
 * byte-to-character table is the source; its reverse and the upper-casing table are built on first
 * use and then only read. String conversions go one character at a time through the
 * single-character functions, with '?' for what has no byte.
 */
#include "text/codepage.h"

#include <array>
#include <cstring>
#include <unordered_map>

namespace songbin {

namespace {
#include "text/codepage_tables.inc"

const std::unordered_map<char32_t, std::uint8_t>& ReverseTable() {
  static const auto* table = [] {
    auto* map = new std::unordered_map<char32_t, std::uint8_t>();
    // Counting down lets the lowest byte win where two show the same character. Byte 0 is left
    // out, so no character is turned into a NUL by this table.
    for (int b = 255; b >= 1; --b) (*map)[kCp437[b]] = static_cast<std::uint8_t>(b);
    (*map)[U' '] = ' ';
    return map;
  }();
  return *table;
}

const std::array<std::uint8_t, 256>& UpperTable() {
  static const auto table = [] {
    std::array<std::uint8_t, 256> t{};
    for (int b = 0; b < 256; ++b) t[b] = static_cast<std::uint8_t>(b);
    for (int b = 'a'; b <= 'z'; ++b) t[b] = static_cast<std::uint8_t>(b - 'a' + 'A');
    // Applied after a..z, so these pairs are laid over the identity mapping and the ASCII
    // capitals.
    for (const auto& pair : kCp850Upper) t[pair[0]] = pair[1];
    return t;
  }();
  return table;
}
}  // namespace

char32_t Cp437ToUnicode(std::uint8_t byte) {
  return kCp437[byte];
}

std::optional<std::uint8_t> UnicodeToCp437(char32_t cp) {
  // Printable ASCII skips the hash lookup; controls and 127 go through the table, so they are
  // found only if some byte's glyph has that code.
  if (cp >= 32 && cp < 127) return static_cast<std::uint8_t>(cp);
  const auto& table = ReverseTable();
  auto it = table.find(cp);
  if (it == table.end()) return std::nullopt;
  return it->second;
}

void AppendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

std::string Cp437ToUtf8(std::string_view bytes) {
  std::string out;
  for (char ch : bytes) AppendUtf8(out, Cp437ToUnicode(static_cast<std::uint8_t>(ch)));
  return out;
}

std::size_t AsciiRunLength(std::string_view text) {
  // One mask tests the top bit of eight bytes at once. For 20 ASCII bytes the first loop takes 16
  // and the second the last 4; after a break, the second finds the exact byte that ended the run.
  constexpr std::uint64_t kHighBits = 0x8080808080808080u;
  std::size_t i = 0;
  for (std::uint64_t eight; i + sizeof eight <= text.size(); i += sizeof eight) {
    // memcpy because the text may not be aligned for a 64-bit read.
    std::memcpy(&eight, text.data() + i, sizeof eight);
    if ((eight & kHighBits) != 0) break;
  }
  while (i < text.size() && static_cast<unsigned char>(text[i]) < 0x80) ++i;
  return i;
}

char32_t NextUtf8(std::string_view text, std::size_t& i) {
  const std::size_t start = i;
  // Reads without a check, so the caller must ensure i is below text.size().
  const auto lead = static_cast<unsigned char>(text[i++]);
  if (lead < 0x80) return lead;
  int extra;
  char32_t cp;
  // The smallest code that needs this many bytes; a lower result is an overlong form. E0 80 80
  // decodes to 0, below 0x800, and is refused.
  char32_t least;
  if (lead >= 0xC2 && lead < 0xE0) {
    extra = 1, cp = lead & 0x1F, least = 0x80;
  } else if (lead >= 0xE0 && lead < 0xF0) {
    extra = 2, cp = lead & 0x0F, least = 0x800;
  } else if (lead >= 0xF0 && lead < 0xF5) {
    extra = 3, cp = lead & 0x07, least = 0x10000;
  } else {
    return kNotUtf8;
  }
  for (int k = 0; k < extra; ++k, ++i) {
    if (i >= text.size() || (static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) {
      // Going back to just after the lead byte lets the bytes behind it be read again, so C3 41
      // yields kNotUtf8 and then 'A'.
      i = start + 1;
      return kNotUtf8;
    }
    cp = (cp << 6) | (static_cast<unsigned char>(text[i]) & 0x3F);
  }
  if (cp < least || cp > 0x10FFFF || (cp >= 0xD800 && cp < 0xE000)) {
    i = start + 1;
    return kNotUtf8;
  }
  return cp;
}

std::string Utf8ToCp437(std::string_view text) {
  std::string out;
  std::size_t i = 0;
  while (i < text.size()) {
    const char32_t cp = NextUtf8(text, i);
    const auto byte = cp == kNotUtf8 ? std::nullopt : UnicodeToCp437(cp);
    // One byte comes out per step: a valid character without a glyph gives a single '?', however
    // many bytes it had, while a broken sequence can give several.
    out += static_cast<char>(byte ? *byte : '?');
  }
  return out;
}

std::uint8_t UpperCase(std::uint8_t byte) {
  return UpperTable()[byte];
}

std::string UpperCase(std::string_view bytes) {
  std::string out(bytes);
  for (char& ch : out) ch = static_cast<char>(UpperCase(static_cast<std::uint8_t>(ch)));
  return out;
}

}  // namespace songbin
