/*
 * Decodes UTF-8 one byte at a time, keeping the partial code, the count of bytes due and the range
 * allowed for the next one between calls. For E2 82 AC, Start keeps 2 and expects two more bytes;
 * Feed makes 0x82, then 0x20AC, and only the last step carries a character.
 */
#include "system/terminal/utf8_input.h"

namespace songbin {

Utf8Input::Step Utf8Input::Start(std::uint8_t byte) {
  Step step;
  low_ = 0x80;
  high_ = 0xBF;
  if (byte < 0x80) {
    step.character = byte;
  } else if (byte >= 0xC2 && byte <= 0xDF) {
    code_ = byte & 0x1F;
    needed_ = 1;
  } else if (byte >= 0xE0 && byte <= 0xEF) {
    code_ = byte & 0x0F;
    needed_ = 2;
    if (byte == 0xE0) low_ = 0xA0;   // no overlong forms
    if (byte == 0xED) high_ = 0x9F;  // no surrogates
  } else if (byte >= 0xF0 && byte <= 0xF4) {
    code_ = byte & 0x07;
    needed_ = 3;
    if (byte == 0xF0) low_ = 0x90;
    if (byte == 0xF4) high_ = 0x8F;  // nothing past U+10FFFF
  } else {
    step.malformed = true;  // 0x80..0xC1, 0xF5..0xFF cannot begin a character
  }
  return step;
}

Utf8Input::Step Utf8Input::Feed(std::uint8_t byte) {
  if (needed_ == 0) return Start(byte);
  // The offending byte may itself be a character: C3 then 41 gives one step that is both malformed
  // and 'A'.
  if (byte < low_ || byte > high_) {
    needed_ = 0;
    Step step = Start(byte);
    step.malformed = true;
    return step;
  }
  code_ = (code_ << 6) | (byte & 0x3F);
  // Only the first continuation byte has a narrowed range; later ones take all of 80..BF.
  low_ = 0x80;
  high_ = 0xBF;
  Step step;
  if (--needed_ == 0) step.character = code_;
  return step;
}

bool Utf8Input::Flush() {
  const bool malformed = needed_ > 0;
  needed_ = 0;
  return malformed;
}

}  // namespace songbin
