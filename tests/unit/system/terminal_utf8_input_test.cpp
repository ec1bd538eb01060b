// Characters put together from the bytes the terminal sends: what is not UTF-8 is dropped as
// malformed, and the byte that broke a sequence starts afresh.
#include <gtest/gtest.h>

#include <string>

#include "system/terminal/utf8_input.h"

namespace songbin {
namespace {

// The bytes fed one by one, then a flush: each character as U+hex, each dropped sequence as "!".
std::string Decoded(const std::string& bytes) {
  Utf8Input input;
  std::string out;
  for (char byte : bytes) {
    const Utf8Input::Step step = input.Feed(static_cast<std::uint8_t>(byte));
    if (step.malformed) out += "!";
    if (step.character) {
      char buf[16];
      std::snprintf(buf, sizeof buf, "%X ", static_cast<unsigned>(*step.character));
      out += buf;
    }
  }
  if (input.Flush()) out += "!";
  return out;
}

TEST(Utf8InputTest, MalformedSequencesAreDroppedAndTypingGoesOn) {
  const std::pair<std::string, std::string> cases[] = {
      {"ab", "61 62 "},
      {"\xC3\xA9", "E9 "},             // é
      {"\xE2\x96\x91", "2591 "},       // ░
      {"\xF0\x9F\x8E\xB5", "1F3B5 "},  // a note, outside code page 437 but UTF-8
      {"\xFF"
       "a",
       "!61 "},  // a byte that never appears in UTF-8
      {"\xE9"
       "a\r",
       "!61 D "},                       // é from a Latin-1 terminal, then a and Enter
      {"\xE2?\x96\x91\r", "!3F !!D "},  // a lead broken off, then stray continuations
      {"\x80", "!"},
      {"\xC0\xAF", "!!"},           // an overlong '/'
      {"\xED\xA0\x80", "!!"},       // a surrogate
      {"\xF4\x90\x80\x80", "!!!"},  // past U+10FFFF
      {"\xC3", "!"},                // a lead whose rest never comes
      {"\xE2\x96", "!"},
  };
  for (const auto& [bytes, expected] : cases) EXPECT_EQ(Decoded(bytes), expected) << bytes;
}

}  // namespace
}  // namespace songbin
