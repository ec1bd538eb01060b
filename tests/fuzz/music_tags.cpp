// Fuzz target: a music file's bytes read for their tags as the scan reads them. The first byte
// chooses the name the file has (the kind its extension claims), the rest is the file. Whatever
// the bytes, the reading ends, and what it gives has the form the scan relies on.
#include "companion/music_tags.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

void Check(bool ok, const char* what, const std::string& text) {
  if (ok) return;
  std::fprintf(stderr, "music_tags: %s: \"%s\"\n", what, text.c_str());
  std::abort();
}

constexpr const char* kNames[] = {
    "a.mp3", "a.flac", "a.ogg", "a.opus", "a.m4a", "a.wma", "a.wav", "a.aiff", "a.mpc",
    "a.wv",  "a.ape",  "a.tta", "a.spx",  "a.oga", "a.mod", "a.s3m", "a.it",   "a.xm",
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const char* name = kNames[data[0] % (sizeof kNames / sizeof kNames[0])];
  const std::string_view bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
  using songbin::companion::MusicFileState;
  const songbin::companion::MusicTags tags = songbin::companion::ReadMusicBytes(bytes, name);
  Check((tags.state == MusicFileState::kEmpty) == bytes.empty(), "empty or not", name);
  Check(tags.state != MusicFileState::kFailed, "a read from memory failed", name);
  if (tags.state == MusicFileState::kRead)
    Check(!tags.kind.empty(), "a track without a kind", name);
  Check(tags.year.empty() || (tags.year.size() == 4 &&
                              tags.year.find_first_not_of("0123456789") == std::string::npos),
        "a year that is not four digits", tags.year);
  return 0;
}
