#pragma once
// A CSV file's bytes as UTF-8 text, whatever encoding people's tools saved it in.
#include <string>

namespace songbin::companion {

struct DecodedText {
  std::string utf8;
  std::string readAs;    // "UTF-8", "UTF-16LE", "UTF-16BE", "Windows-1252" or the name given
  bool guessed = false;  // read as Windows-1252 because it is not UTF-8
  // A byte sequence that the encoding does not allow (empty when there is none), and its line.
  std::string error;
  int errorLine = 0;
};

// With no `encoding`: UTF-8 with or without its byte-order mark, UTF-16 (little or big end
// first) with its mark, and Windows-1252 for a file that is not UTF-8 and holds no character
// that is (one that holds some is UTF-8 with a few bytes out of place, each a fault of its row).
// With an `encoding`, the file is read as that through iconv; UTF-8 is taken as it is.
DecodedText DecodeText(std::string bytes, const std::string& encoding = "");

}  // namespace songbin::companion
