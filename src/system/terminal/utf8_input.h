#pragma once
// Characters assembled from the bytes a terminal sends one at a time, as UTF-8. A sequence that is
// not UTF-8 (a stray continuation byte, a byte that can never appear, a lead byte without its
// continuation, an overlong or surrogate form) is reported as malformed and dropped; the byte that
// broke it starts afresh, so typing goes on.
#include <cstdint>
#include <optional>

namespace songbin {

class Utf8Input {
 public:
  struct Step {
    bool malformed = false;             // a sequence was dropped
    std::optional<char32_t> character;  // a character completed by this byte
  };
  Step Feed(std::uint8_t byte);
  // Ends a sequence that will get no more bytes: malformed when one was begun.
  bool Flush();
  bool Pending() const { return needed_ > 0; }

 private:
  Step Start(std::uint8_t byte);

  char32_t code_ = 0;
  int needed_ = 0;                         // continuation bytes still to come
  std::uint8_t low_ = 0x80, high_ = 0xBF;  // the range of the next continuation byte
};

}  // namespace songbin
