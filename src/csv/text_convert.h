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

// UTF-8 text to code page 437: a character that code page 437 holds becomes its byte; any other
// is transliterated by iconv ("“" becomes "\"", "ã" becomes "a", a combining accent is dropped,
// what has no likeness becomes "?"); tabs, line ends and other control characters become blanks.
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

// The bytes of a field as UTF-8, without trailing blanks; byte 0 (the blank of a record read
// short) shows as a blank, as it does on the screen.
std::string FieldToUtf8(std::string_view bytes);

}  // namespace songbin::csv
