#pragma once
// Text the program is given in UTF-8 (typed at the keyboard, or read from a CSV file) as code
// page 437 bytes: what code page 437 holds stays exact; every other character is transliterated
// by iconv, with one table for typing and importing alike.
#include <iconv.h>
#include <locale.h>

#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace songbin {

// One text converted to code page 437.
struct Converted {
  std::string bytes;
  // Each character that had no place in code page 437, as UTF-8, and what it became (as UTF-8;
  // empty when it was dropped).
  std::vector<std::pair<std::string, std::string>> replaced;
  bool validUtf8 = true;
};

// UTF-8 text to code page 437, first put in composed form (a letter and a combining accent that
// have one character together become it): a character that code page 437 holds becomes its byte
// ("\u2400", the symbol for a null, is byte 0); any other is transliterated by iconv ("“" becomes
// "\"", "ã" becomes "a", a combining accent left over is dropped, what has no likeness becomes
// "?"); a tab, a line end of any kind ("\r\n" too) and other control characters become one
// blank; each byte that is not part of a UTF-8 sequence becomes "?".
class ToCp437 {
 public:
  ToCp437();
  ~ToCp437();
  ToCp437(const ToCp437&) = delete;
  ToCp437& operator=(const ToCp437&) = delete;

  Converted operator()(std::string_view utf8);
  // The same into `into`, whose buffers are reused: converting field after field allocates
  // nothing once they have grown.
  void operator()(std::string_view utf8, Converted& into);
  // What one character that is not a control character stands as: its own byte, or its
  // transliteration; nothing when it has no likeness in code page 437 at all.
  std::optional<std::string> StandIn(char32_t cp);

 private:
  const std::string& Transliterate(char32_t cp);

  iconv_t iconv_;
  locale_t locale_;
  std::unordered_map<char32_t, std::string> known_;
};

// The stand-in of a typed character (ToCp437::StandIn, one table for the whole program).
std::optional<std::string> TypedStandIn(char32_t cp);

}  // namespace songbin
