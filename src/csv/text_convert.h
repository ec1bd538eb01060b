#pragma once
// Field text between the CSV side (UTF-8) and the data file (code page 437 bytes).
#include <iconv.h>
#include <locale.h>

#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace songbin::csv {

// One field converted to code page 437.
struct Converted {
  std::string bytes;
  // Each character that had no place in code page 437, as UTF-8, and what it became (as UTF-8;
  // empty when it was dropped).
  std::vector<std::pair<std::string, std::string>> replaced;
  bool validUtf8 = true;
};

// UTF-8 text to code page 437, first put in composed form (a letter and a combining accent that
// have one character together become it): a character that code page 437 holds becomes its byte
// ("\u2400", the symbol for a null, is byte 0); any other is transliterated by iconv ("“"
// becomes "\"", "ã" becomes "a", a combining accent left over is dropped, what has no likeness
// becomes "?"); a line end of any kind ("\r\n" too), a tab or another control character
// becomes one blank.
class ToCp437 {
 public:
  ToCp437();
  ~ToCp437();
  ToCp437(const ToCp437&) = delete;
  ToCp437& operator=(const ToCp437&) = delete;

  Converted operator()(std::string_view utf8);

 private:
  const std::string& Transliterate(char32_t cp);

  iconv_t iconv_;
  locale_t locale_;
  std::unordered_map<char32_t, std::string> known_;
};

// The bytes of a field as UTF-8, without trailing blanks; byte 0 is "\u2400", so that it comes
// back as it went out. Zero bytes at the end of a field of a record read short (the filling of
// the part the file does not hold) are dropped like blanks.
std::string FieldToUtf8(std::string_view bytes, bool readShort = false);

// Text for a message: UTF-8 as it is, but control characters, and bytes that are not UTF-8, as
// \x00 escapes, so that a message stays on one line and shows what the file holds.
std::string Escaped(std::string_view text);

// The length of the character of UTF-8 `text` that starts at `i`, or 0 when the bytes there are
// not UTF-8; the character itself in `cp`.
std::size_t Utf8CharAt(std::string_view text, std::size_t i, char32_t& cp);

}  // namespace songbin::csv
