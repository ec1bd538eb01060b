#pragma once
// Text the program is given in UTF-8 (typed at the keyboard, or read from a CSV file) as code
// page 437 bytes: what code page 437 holds stays exact; every other character is transliterated,
// with one rule for typing and importing alike.
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "text/romanisation.h"

namespace songbin {

// One text converted to code page 437.
struct Converted {
  std::string bytes;
  // Each run of characters that had no place in code page 437, as UTF-8, and what it became (as
  // UTF-8; empty when it was dropped).
  std::vector<std::pair<std::string, std::string>> replaced;
  // The characters of those runs ("\r\n" counts one).
  int charactersReplaced = 0;
  bool validUtf8 = true;
};

// UTF-8 text to code page 437, first normalised (NFC: a letter and a combining accent that have
// one character together become it, marks in their canonical order). A character that code page
// 437 holds becomes its byte ("\u2400", the symbol for a null, is byte 0). A run of characters it
// lacks is transliterated as a whole, by ICU: every script in Latin letters ("Кино" becomes "Kino",
// Russian by BGN/PCGN, Greek by UNGEGN, the others by ICU's Any-Latin), Latin letters without their
// accents ("ã" becomes "a"), combining accents left over dropped; a symbol ICU leaves is
// transliterated by iconv ("€" becomes "EUR", a long dash "-"); what has no likeness becomes "?".
// A tab, a line end of any kind ("\r\n" too) and other control characters become one blank; each
// byte that is not part of a UTF-8 sequence becomes "?".
class ToCp437 {
 public:
  ToCp437();
  // The same with each run's romanisation taken from `romanisation`.
  explicit ToCp437(RomanisationSource romanisation);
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
  struct Engines;
  // The code page 437 bytes of a run of characters code page 437 lacks (no control among them).
  const std::string& Transliterate(std::string_view run);

  std::unique_ptr<Engines> engines_;
  RomanisationSource romanisation_;
};

// The stand-in of a typed character (ToCp437::StandIn, one rule for the whole program).
std::optional<std::string> TypedStandIn(char32_t cp);

}  // namespace songbin
