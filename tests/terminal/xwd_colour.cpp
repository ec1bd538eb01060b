// The colour most pixels of a rectangle of an X window dump (xwd) have, and their share:
//
//   xwd_colour FILE X Y WIDTH HEIGHT      prints "RRGGBB FRACTION"
//
// Reads the ZPixmap dumps of a true-colour screen that xwd writes (24 or 32 bits a pixel).
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

namespace {

// The first byte ends up highest, so 00 00 00 64 gives 100. The cast to an unsigned byte keeps
// values from 0x80 up from being sign-extended over the bytes already gathered.
std::uint32_t Big32(const std::string& data, std::size_t at) {
  std::uint32_t v = 0;
  for (std::size_t i = 0; i < 4; ++i) v = v << 8 | static_cast<std::uint8_t>(data[at + i]);
  return v;
}

// The count of zero bits below the mask's lowest set bit: 0xFF0000 gives 16. A zero mask gives 0,
// where the loop would otherwise never end.
int Shift(std::uint32_t mask) {
  int shift = 0;
  while (mask != 0 && (mask & 1u) == 0) {
    mask >>= 1;
    ++shift;
  }
  return shift;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 6) {
    std::fprintf(stderr, "usage: xwd_colour FILE X Y WIDTH HEIGHT\n");
    return 2;
  }
  std::ifstream in(argv[1], std::ios::binary);
  const std::string data{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  if (data.size() < 100) {
    std::fprintf(stderr, "xwd_colour: %s is not a window dump\n", argv[1]);
    return 2;
  }
  // Header fields are 32-bit words counted from 0. The highest one read, 19, ends at byte 80,
  // within the 100 bytes required above.
  auto field = [&](int index) { return Big32(data, static_cast<std::size_t>(index) * 4); };
  const std::uint32_t headerSize = field(0), format = field(2), width = field(4), height = field(5),
                      byteOrder = field(7), bitsPerPixel = field(11), bytesPerLine = field(12),
                      redMask = field(14), greenMask = field(15), blueMask = field(16),
                      colours = field(19);
  if (format != 2 || (bitsPerPixel != 32 && bitsPerPixel != 24)) {
    std::fprintf(stderr, "xwd_colour: only true-colour ZPixmap dumps are read\n");
    return 2;
  }
  // The pixels come after the header and a colour table of 12 bytes an entry.
  const std::size_t start = headerSize + static_cast<std::size_t>(colours) * 12;
  const long x0 = std::atol(argv[2]), y0 = std::atol(argv[3]);
  const long w = std::atol(argv[4]), h = std::atol(argv[5]);
  // Refusing an empty rectangle also keeps `counts` filled and the final divisor above zero.
  if (x0 < 0 || y0 < 0 || w <= 0 || h <= 0 || x0 + w > static_cast<long>(width) ||
      y0 + h > static_cast<long>(height) || data.size() < start + bytesPerLine * height) {
    std::fprintf(stderr, "xwd_colour: the rectangle is not inside the %ux%u dump\n", width, height);
    return 2;
  }
  const std::size_t bytes = bitsPerPixel / 8;
  std::map<std::uint32_t, long> counts;
  for (long y = y0; y < y0 + h; ++y)
    for (long x = x0; x < x0 + w; ++x) {
      // Rows are stepped by the dump's own line length, since a line may be padded beyond its
      // pixels.
      const std::size_t at =
          start + static_cast<std::size_t>(y) * bytesPerLine + static_cast<std::size_t>(x) * bytes;
      std::uint32_t pixel = 0;
      for (std::size_t i = 0; i < bytes; ++i) {
        const std::uint32_t b = static_cast<std::uint8_t>(data[at + i]);
        // Bytes 11 22 33 become 0x332211 when the order is 0 (lowest byte first), else 0x112233.
        pixel |= byteOrder == 0 ? b << (8 * i) : b << (8 * (bytes - 1 - i));
      }
      // With a red mask of 0x0000FF and a blue one of 0xFF0000, pixel 0x332211 is counted as
      // 112233.
      const std::uint32_t rgb = ((pixel & redMask) >> Shift(redMask)) << 16 |
                                ((pixel & greenMask) >> Shift(greenMask)) << 8 |
                                ((pixel & blueMask) >> Shift(blueMask));
      ++counts[rgb];
    }
  auto best = counts.begin();
  // The map runs in ascending order and only a larger count wins, so a tie goes to the lowest RGB
  // value.
  for (auto it = counts.begin(); it != counts.end(); ++it)
    if (it->second > best->second) best = it;
  std::printf("%06X %.3f\n", best->first, static_cast<double>(best->second) / (w * h));
  return 0;
}
