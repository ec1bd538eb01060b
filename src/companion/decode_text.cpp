// Decoding a CSV file into UTF-8.
#include "companion/decode_text.h"

#include <iconv.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>

#include "companion/text_convert.h"
#include "text/codepage.h"

namespace songbin::companion {

namespace {

// Windows-1252 at 0x80..0x9F; the five bytes it leaves undefined stand for the C1 controls.
constexpr char32_t kWindows1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// The line that position `end` is on, counted from 1. A "\r" counts only when no "\n" follows, so
// "\r\n" is one line end, as it is for the CSV reader.
int LineAt(std::string_view text, std::size_t end) {
  int line = 1;
  for (std::size_t i = 0; i < end && i < text.size(); ++i) {
    if (text[i] == '\n') ++line;
    if (text[i] == '\r' && (i + 1 >= text.size() || text[i + 1] != '\n')) ++line;
  }
  return line;
}

std::string Hex(unsigned char byte) {
  char text[8];
  std::snprintf(text, sizeof text, "0x%02X", byte);
  return text;
}

// Only `name` is folded: `other` must be given in capitals without "-" or "_". "utf-8" and "UTF_8"
// both match "UTF8".
bool SameName(std::string name, std::string_view other) {
  std::string folded;
  for (char ch : name)
    if (ch != '-' && ch != '_') folded += static_cast<char>(ch >= 'a' && ch <= 'z' ? ch - 32 : ch);
  return folded == other;
}

DecodedText FromUtf16(const std::string& bytes, bool bigEnd) {
  DecodedText out;
  out.readAs = bigEnd ? "UTF-16BE" : "UTF-16LE";
  out.utf8.reserve(bytes.size());
  const auto unit = [&](std::size_t at) {
    const auto a = static_cast<unsigned char>(bytes[at]);
    const auto b = static_cast<unsigned char>(bytes[at + 1]);
    return static_cast<char32_t>(bigEnd ? (a << 8) | b : (b << 8) | a);
  };
  // The first two bytes are the byte-order mark that DecodeText chose the byte order by.
  std::size_t at = 2;
  for (; at + 1 < bytes.size(); at += 2) {
    char32_t cp = unit(at);
    if (cp >= 0xD800 && cp < 0xDC00 && at + 3 < bytes.size()) {
      const char32_t low = unit(at + 2);
      if (low >= 0xDC00 && low < 0xE000) {
        // A surrogate pair carries ten bits in each half: D83D DE00 gives 0x10000 + (0x3D << 10) +
        // 0x200 = 0x1F600. `at` moves on by two here for the second half, and by two more in the
        // loop.
        cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
        at += 2;
      }
    }
    if (cp >= 0xD800 && cp < 0xE000) break;
    AppendUtf8(out.utf8, cp);
  }
  // The loop leaves bytes over in two cases: it stopped at a lone surrogate, with two bytes or
  // more left, or a single odd byte remains. The text decoded before that point is kept, and its
  // line ends give the error's line.
  if (at < bytes.size()) {
    out.errorLine = LineAt(out.utf8, out.utf8.size());
    char unitText[8];
    if (at + 1 < bytes.size())
      std::snprintf(unitText, sizeof unitText, "0x%04X", static_cast<unsigned>(unit(at)));
    out.error = at + 1 < bytes.size() ? "a lone surrogate " + std::string(unitText)
                                      : "an odd byte at the end";
    out.error += " is not " + out.readAs + " text";
  }
  return out;
}

// Valid UTF-8 sequences of more than one byte, and bytes that are not UTF-8.
void CountUtf8(std::string_view text, std::size_t& multi, std::size_t& invalid) {
  multi = invalid = 0;
  for (std::size_t i = 0; i < text.size();) {
    i += AsciiRunLength(text.substr(i));
    if (i == text.size()) break;
    char32_t cp;
    const std::size_t length = Utf8CharAt(text, i, cp);
    if (length == 0) {
      ++invalid;
      // After a bad byte the count resumes at the very next one, so a valid character right behind
      // it is still found.
      ++i;
    } else {
      ++multi;
      i += length;
    }
  }
}

DecodedText FromWindows1252(const std::string& bytes) {
  DecodedText out;
  out.readAs = "Windows-1252";
  out.guessed = true;
  out.utf8.reserve(bytes.size() + bytes.size() / 8);
  for (char ch : bytes) {
    const auto byte = static_cast<unsigned char>(ch);
    if (byte < 0x80)
      out.utf8 += ch;
    else
      AppendUtf8(out.utf8, byte < 0xA0 ? kWindows1252High[byte - 0x80] : char32_t{byte});
  }
  return out;
}

DecodedText ThroughIconv(const std::string& bytes, const std::string& encoding) {
  DecodedText out;
  out.readAs = encoding;
  const iconv_t cd = iconv_open("UTF-8", encoding.c_str());
  if (cd == reinterpret_cast<iconv_t>(-1)) {
    out.error = "this system cannot read the encoding \"" + encoding + "\" (see iconv -l)";
    return out;
  }
  // The 16 extra bytes keep the size above zero, so that doubling it below always makes room.
  std::string result(bytes.size() * 2 + 16, '\0');
  char* in = const_cast<char*>(bytes.data());
  std::size_t inLeft = bytes.size();
  std::size_t done = 0;
  while (inLeft > 0) {
    // The output pointer is worked out anew from `done` on each round, because the resize after
    // E2BIG may move the buffer. iconv itself has advanced `in` and `inLeft`, so the next call
    // goes on where this one stopped.
    char* outPtr = result.data() + done;
    std::size_t outLeft = result.size() - done;
    const std::size_t status = iconv(cd, &in, &inLeft, &outPtr, &outLeft);
    done = static_cast<std::size_t>(outPtr - result.data());
    if (status != static_cast<std::size_t>(-1)) break;
    if (errno == E2BIG) {
      result.resize(result.size() * 2);
      continue;
    }
    // Cut to what was converted, so that the line is counted in real text and not in the unused
    // zero bytes.
    result.resize(done);
    out.errorLine = LineAt(result, done);
    out.error = errno == EINVAL ? "the file ends inside a character"
                                : "byte " + Hex(static_cast<unsigned char>(*in)) + " is not " +
                                      encoding + " text";
    break;
  }
  iconv_close(cd);
  result.resize(done);
  out.utf8 = std::move(result);
  // iconv may hand a byte-order mark on as a character, for instance with an encoding named
  // "UTF-16LE"; left in, it would become part of the first field.
  if (out.utf8.substr(0, 3) == "\xEF\xBB\xBF") out.utf8.erase(0, 3);
  return out;
}

}  // namespace

DecodedText DecodeText(std::string bytes, const std::string& encoding) {
  // Naming UTF-8 also turns off the guesses below: neither a UTF-16 mark nor bad bytes then change
  // how the file is read.
  if (!encoding.empty() && !SameName(encoding, "UTF8")) return ThroughIconv(bytes, encoding);
  if (encoding.empty() && bytes.size() >= 2) {
    if (bytes[0] == '\xFF' && bytes[1] == '\xFE') return FromUtf16(bytes, false);
    if (bytes[0] == '\xFE' && bytes[1] == '\xFF') return FromUtf16(bytes, true);
  }
  if (bytes.substr(0, 3) == "\xEF\xBB\xBF") bytes.erase(0, 3);
  if (encoding.empty()) {
    std::size_t multi;
    std::size_t invalid;
    CountUtf8(bytes, multi, invalid);
    // One valid character of several bytes is enough to keep the file as UTF-8, with its bad bytes
    // left in place. A lone 0xE9 among ASCII text has none beside it, so that file is read as
    // Windows-1252.
    if (invalid > 0 && multi == 0) return FromWindows1252(bytes);
  }
  DecodedText out;
  out.readAs = "UTF-8";
  out.utf8 = std::move(bytes);
  return out;
}

}  // namespace songbin::companion
