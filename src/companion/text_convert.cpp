// Field text from code page 437 to UTF-8, and text for messages.
#include "companion/text_convert.h"

#include "text/codepage.h"

namespace songbin::companion {

// Decodes UTF-8 a character at a time, to measure a character or to make text printable in a
// message.
std::size_t Utf8CharAt(std::string_view text, std::size_t i, char32_t& cp) {
  std::size_t next = i;
  cp = NextUtf8(text, next);
  return cp == kNotUtf8 ? 0 : next - i;
}

std::string Quoted(std::string_view text) {
  return "\"" + Escaped(text) + "\"";
}

std::string Escaped(std::string_view text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(text.size());
  std::size_t i = 0;
  while (i < text.size()) {
    const std::size_t start = i;
    const char32_t cp = NextUtf8(text, i);
    if (cp == kNotUtf8 || cp < 0x20 || cp == 0x7F) {
      const auto byte = static_cast<unsigned char>(text[start]);
      out += "\\x";
      out += kHex[byte >> 4];
      out += kHex[byte & 15];
      // Only the first byte was escaped, so reading resumes right after it and the bytes that
      // follow are judged afresh.
      i = start + 1;
    } else if (cp >= 0x80 && cp < 0xA0) {
      // The escape shows the code point, not its two bytes: U+0085 becomes \x85.
      out += "\\x";
      out += kHex[cp >> 4];
      out += kHex[cp & 15];
    } else {
      out.append(text.substr(start, i - start));
    }
  }
  return out;
}

}  // namespace songbin::companion
