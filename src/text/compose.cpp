// Composition of Latin letters with combining marks, from a table of our own.
#include "text/compose.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <iterator>

#include "text/codepage.h"

namespace songbin {

namespace {

// Replaces a letter and the combining mark after it by one character, found by binary search in a
// table. Composed copies text through unchanged when HoldsCombiningMark finds nothing; otherwise
// it walks the characters, offering each mark with the last character written to ComposedPair and
// overwriting that character when the pair exists.
struct Pair {
  std::uint32_t base;
  std::uint32_t mark;
  std::uint32_t composed;
};

// Entries must ascend by base, then by mark, or the binary search misses pairs.
constexpr Pair kPairs[] = {
#include "text/compose_table.inc"
};

// The combining marks the table composes lie in these blocks.
bool IsCombiningMark(char32_t cp) {
  return (cp >= 0x0300 && cp < 0x0370) || (cp >= 0x1DC0 && cp < 0x1E00);
}

}  // namespace

char32_t ComposedPair(char32_t base, char32_t mark) {
  const auto key = [](const Pair& p) { return (std::uint64_t{p.base} << 32) | p.mark; };
  const std::uint64_t wanted = (std::uint64_t{base} << 32) | mark;
  const auto found = std::lower_bound(std::begin(kPairs), std::end(kPairs), wanted,
                                      [&](const Pair& p, std::uint64_t k) { return key(p) < k; });
  return found != std::end(kPairs) && key(*found) == wanted ? found->composed : 0;
}

bool HoldsCombiningMark(std::string_view utf8) {
  for (std::size_t i = 0; i + 1 < utf8.size(); ++i) {
    i += AsciiRunLength(utf8.substr(i));
    if (i + 1 >= utf8.size()) break;
    const auto lead = static_cast<unsigned char>(utf8[i]);
    // Lead bytes CC and CD span U+0300 to U+037F, and E1 B7 spans U+1DC0 to U+1DFF. U+0370 to
    // U+037F are no marks here, so they cost a walk but change nothing.
    if (lead == 0xCC || lead == 0xCD || (lead == 0xE1 && (utf8[i + 1] & 0xFF) == 0xB7)) return true;
  }
  return false;
}

std::string Composed(std::string_view utf8) {
  if (!HoldsCombiningMark(utf8)) return std::string(utf8);
  std::string out;
  out.reserve(utf8.size());
  char32_t last = 0;       // the character before, when it may take a mark
  std::size_t lastAt = 0;  // where it starts in `out`
  std::size_t i = 0;
  while (i < utf8.size()) {
    std::size_t next = i;
    const char32_t cp = NextUtf8(utf8, next);
    const std::size_t length = next - i;
    if (cp == kNotUtf8) {
      out += utf8[i++];
      last = 0;
      continue;
    }
    if (last != 0 && IsCombiningMark(cp)) {
      if (const char32_t both = ComposedPair(last, cp)) {
        out.resize(lastAt);
        AppendUtf8(out, both);
        // The result may take a further mark; lastAt still points at its start.
        last = both;
        i += length;
        continue;
      }
    }
    lastAt = out.size();
    out.append(utf8.substr(i, length));
    // A mark that did not compose ends the letter's turn, so later marks are not joined across it.
    last = IsCombiningMark(cp) ? 0 : cp;
    i += length;
  }
  return out;
}

}  // namespace songbin
