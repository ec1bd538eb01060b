// Field text from code page 437 to UTF-8, and text for messages.
#include "companion/text_convert.h"

#include "text/codepage.h"

namespace songbin::companion {

namespace {

constexpr char32_t kNullSymbol = 0x2400;

}  // namespace

std::string FieldToUtf8(std::string_view bytes, bool readShort) {
  const std::size_t end =
      readShort ? bytes.find_last_not_of(std::string_view(" \0", 2)) : bytes.find_last_not_of(' ');
  const std::string_view kept = end == std::string_view::npos ? "" : bytes.substr(0, end + 1);
  std::string out;
  out.reserve(kept.size() + 8);
  for (char ch : kept) {
    const auto byte = static_cast<unsigned char>(ch);
    if (byte >= 0x20 && byte < 0x7F)
      out += ch;
    else
      AppendUtf8(out, byte == 0 ? kNullSymbol : Cp437ToUnicode(byte));
  }
  return out;
}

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
      i = start + 1;
    } else if (cp >= 0x80 && cp < 0xA0) {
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
