// Field text between UTF-8 and code page 437.
#include "csv/text_convert.h"

#include <cerrno>
#include <stdexcept>

#include "csv/compose.h"
#include "platform/codepage.h"

namespace songbin::csv {

namespace {

constexpr char32_t kInvalid = 0xFFFFFFFF;
constexpr char32_t kNullSymbol = 0x2400;

// The next character of `text` from `i`, or kInvalid for a byte sequence that is not UTF-8
// (which then counts one byte).
char32_t NextChar(std::string_view text, std::size_t& i) {
  const auto lead = static_cast<unsigned char>(text[i++]);
  if (lead < 0x80) return lead;
  int extra;
  char32_t cp;
  char32_t least;
  if (lead >= 0xC2 && lead < 0xE0) {
    extra = 1, cp = lead & 0x1F, least = 0x80;
  } else if (lead >= 0xE0 && lead < 0xF0) {
    extra = 2, cp = lead & 0x0F, least = 0x800;
  } else if (lead >= 0xF0 && lead < 0xF5) {
    extra = 3, cp = lead & 0x07, least = 0x10000;
  } else {
    return kInvalid;
  }
  for (int k = 0; k < extra; ++k, ++i) {
    if (i >= text.size() || (static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) return kInvalid;
    cp = (cp << 6) | (static_cast<unsigned char>(text[i]) & 0x3F);
  }
  if (cp < least || cp > 0x10FFFF || (cp >= 0xD800 && cp < 0xE000)) return kInvalid;
  return cp;
}

bool IsControl(char32_t cp) {
  return cp < 0x20 || cp == 0x7F || (cp >= 0x80 && cp < 0xA0);
}

}  // namespace

// Transliteration follows the rules of the C.UTF-8 locale, whatever the user's locale is, so
// the same file always imports the same way.
ToCp437::ToCp437() {
  locale_ = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(0));
  iconv_ = iconv_open("CP437//TRANSLIT", "UTF-8");
  if (iconv_ == reinterpret_cast<iconv_t>(-1))
    throw std::runtime_error("this system's iconv cannot convert to code page 437");
}

ToCp437::~ToCp437() {
  iconv_close(iconv_);
  if (locale_ != static_cast<locale_t>(0)) freelocale(locale_);
}

// A dash stands for a dash: iconv would make two of the long one.
const std::string& ToCp437::Transliterate(char32_t cp) {
  auto found = known_.find(cp);
  if (found != known_.end()) return found->second;
  std::string result;
  if (IsControl(cp)) {
    result = " ";
  } else if (cp == 0x2014 || cp == 0x2015) {
    result = "-";
  } else {
    std::string in;
    AppendUtf8(in, cp);
    char out[32];
    char* inPtr = in.data();
    std::size_t inLeft = in.size();
    char* outPtr = out;
    std::size_t outLeft = sizeof out;
    const locale_t previous =
        locale_ != static_cast<locale_t>(0) ? uselocale(locale_) : static_cast<locale_t>(0);
    iconv(iconv_, nullptr, nullptr, nullptr, nullptr);
    const std::size_t done = iconv(iconv_, &inPtr, &inLeft, &outPtr, &outLeft);
    if (previous != static_cast<locale_t>(0)) uselocale(previous);
    result =
        done == static_cast<std::size_t>(-1) ? std::string("?") : std::string(out, outPtr - out);
  }
  return known_.emplace(cp, std::move(result)).first->second;
}

Converted ToCp437::operator()(std::string_view text) {
  Converted converted;
  const std::string composed = Composed(text);
  const std::string_view utf8 = composed;
  converted.bytes.reserve(utf8.size());
  std::size_t i = 0;
  while (i < utf8.size()) {
    const std::size_t start = i;
    const char32_t cp = NextChar(utf8, i);
    if (cp == kInvalid) {
      converted.validUtf8 = false;
      converted.bytes += '?';
      continue;
    }
    if (cp == '\r' && i < utf8.size() && utf8[i] == '\n') ++i;  // one line end, one blank
    if (cp == kNullSymbol) {
      converted.bytes += '\0';
      continue;
    }
    if (!IsControl(cp)) {
      if (const auto byte = UnicodeToCp437(cp)) {
        converted.bytes += static_cast<char>(*byte);
        continue;
      }
    }
    const std::string& becomes = Transliterate(cp);
    converted.bytes += becomes;
    converted.replaced.emplace_back(std::string(utf8.substr(start, i - start)),
                                    Cp437ToUtf8(becomes));
  }
  return converted;
}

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
  cp = NextChar(text, next);
  return cp == kInvalid ? 0 : next - i;
}

std::string Escaped(std::string_view text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(text.size());
  std::size_t i = 0;
  while (i < text.size()) {
    const std::size_t start = i;
    const char32_t cp = NextChar(text, i);
    if (cp == kInvalid || cp < 0x20 || cp == 0x7F) {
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

}  // namespace songbin::csv
