// Small music files made byte by byte.
#include "support/music_files.h"

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

namespace songbin::testing {

namespace {

// Writes the lowest `bytes` bytes of the value, highest first: 4096 in 2 bytes becomes 10 00.
void PutBigEndian(std::string& out, std::uint32_t value, int bytes) {
  for (int shift = 8 * (bytes - 1); shift >= 0; shift -= 8)
    out += static_cast<char>((value >> shift) & 0xFF);
}

void PutLittleEndian32(std::string& out, std::uint32_t value) {
  for (int shift = 0; shift < 32; shift += 8) out += static_cast<char>((value >> shift) & 0xFF);
}

// ID3v2.4 sizes carry seven bits a byte with the top bit clear, so no size byte can look like an
// MPEG sync. 300 is 2 * 128 + 44 and becomes 00 00 02 2C; values must stay below 2^28.
void PutSyncsafe(std::string& out, std::uint32_t value) {
  for (int shift = 21; shift >= 0; shift -= 7) out += static_cast<char>((value >> shift) & 0x7F);
}

}  // namespace

// An ID3v2.4 tag of UTF-8 text frames, then MPEG-1 layer III frames (128 kbit/s, 44.1 kHz).
std::string Mp3File(const MusicTagsOf& tags, std::size_t size) {
  std::string frames;
  for (const auto& [id, text] : {std::pair<const char*, const std::string&>{"TIT2", tags.title},
                                 {"TALB", tags.album},
                                 {"TPE1", tags.artist},
                                 {"TPE2", tags.albumArtist},
                                 {"TDRC", tags.year},
                                 {"TCON", tags.genre}}) {
    if (text.empty()) continue;
    frames += id;
    PutSyncsafe(frames, static_cast<std::uint32_t>(text.size() + 1));
    // Two flag bytes, then encoding 3 for UTF-8, which the size above counts as its extra byte.
    // The explicit length 3 keeps the zero bytes in the string.
    frames += std::string("\0\0\3", 3) + text;
  }
  std::string file = std::string("ID3\4\0\0", 6);
  PutSyncsafe(file, static_cast<std::uint32_t>(frames.size()));
  file += frames;
  // 144 * 128000 / 44100 rounded down: the length of a frame without padding.
  constexpr std::size_t kFrameLength = 417;
  // Only whole frames go in: with blank tags and a size of 4096, the 10-byte tag and nine frames
  // give 3763 bytes.
  while (file.size() + kFrameLength <= size) {
    std::string frame = "\xFF\xFB\x90\x64";
    frame.resize(kFrameLength, '\0');
    file += frame;
  }
  return file;
}

// "fLaC", the stream's information, the Vorbis comments, and frame bytes to the file's size.
std::string FlacFile(const MusicTagsOf& tags, std::size_t size) {
  std::string file = "fLaC";
  file += std::string("\0\0\0\x22", 4);  // STREAMINFO, 34 bytes
  PutBigEndian(file, 4096, 2);
  PutBigEndian(file, 4096, 2);
  PutBigEndian(file, 0, 3);
  PutBigEndian(file, 0, 3);
  // Packed as 20 bits of sample rate, 3 of channels less one, 5 of bits per sample less one and 36
  // of sample count: 44.1 kHz, stereo, 16 bits, one second.
  const std::uint64_t format = (44100ull << 44) | (1ull << 41) | (15ull << 36) | 44100;
  PutBigEndian(file, static_cast<std::uint32_t>(format >> 32), 4);
  PutBigEndian(file, static_cast<std::uint32_t>(format), 4);
  file += std::string(16, '\0');
  std::string comments;
  const std::string vendor = "reference libFLAC 1.4.2 20221022";
  // Lengths inside Vorbis comments are little-endian, unlike FLAC's own block fields.
  PutLittleEndian32(comments, static_cast<std::uint32_t>(vendor.size()));
  comments += vendor;
  std::vector<std::string> fields;
  for (const auto& [key, text] : {std::pair<const char*, const std::string&>{"TITLE", tags.title},
                                  {"ALBUM", tags.album},
                                  {"ARTIST", tags.artist},
                                  {"ALBUMARTIST", tags.albumArtist},
                                  {"DATE", tags.year},
                                  {"GENRE", tags.genre}})
    if (!text.empty()) fields.push_back(std::string(key) + "=" + text);
  PutLittleEndian32(comments, static_cast<std::uint32_t>(fields.size()));
  for (const std::string& field : fields) {
    PutLittleEndian32(comments, static_cast<std::uint32_t>(field.size()));
    comments += field;
  }
  file += '\x84';  // the last block: VORBIS_COMMENT
  PutBigEndian(file, static_cast<std::uint32_t>(comments.size()), 3);
  file += comments;
  file += "\xFF\xF8\x69\x08";
  // Zeros fill the file up to the size; the max keeps long comments from being cut.
  file.resize(std::max(size, file.size()), '\0');
  return file;
}

}  // namespace songbin::testing
