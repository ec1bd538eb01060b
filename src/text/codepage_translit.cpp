#include "text/codepage_translit.h"

#include <stdexcept>

#include "text/codepage.h"
#include "text/compose.h"

namespace songbin {

namespace {

constexpr char32_t kNullSymbol = 0x2400;

bool IsControl(char32_t cp) {
  return cp < 0x20 || cp == 0x7F || (cp >= 0x80 && cp < 0xA0);
}

}  // namespace

// Transliteration follows the rules of the C.UTF-8 locale, whatever the user's locale is, so
// the same text always becomes the same bytes.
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

std::optional<std::string> ToCp437::StandIn(char32_t cp) {
  if (IsControl(cp)) return std::nullopt;
  if (const auto byte = UnicodeToCp437(cp)) return std::string(1, static_cast<char>(*byte));
  const std::string& becomes = Transliterate(cp);
  if (becomes.empty() || becomes == "?") return std::nullopt;
  return becomes;
}

Converted ToCp437::operator()(std::string_view text) {
  Converted converted;
  (*this)(text, converted);
  return converted;
}

void ToCp437::operator()(std::string_view text, Converted& converted) {
  converted.bytes.clear();
  converted.replaced.clear();
  converted.validUtf8 = true;
  const std::string composed = HoldsCombiningMark(text) ? Composed(text) : std::string();
  const std::string_view utf8 = composed.empty() ? text : composed;
  converted.bytes.reserve(utf8.size());
  std::size_t i = 0;
  while (i < utf8.size()) {
    // Printable ASCII is its own byte in code page 437: taken a run at a time.
    std::size_t plain = i;
    while (plain < utf8.size() && utf8[plain] >= 0x20 && utf8[plain] < 0x7F) ++plain;
    if (plain > i) {
      converted.bytes.append(utf8.substr(i, plain - i));
      i = plain;
      continue;
    }
    const std::size_t start = i;
    const char32_t cp = NextUtf8(utf8, i);
    if (cp == kNotUtf8) {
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
}

std::optional<std::string> TypedStandIn(char32_t cp) {
  static ToCp437 table;
  return table.StandIn(cp);
}

}  // namespace songbin
