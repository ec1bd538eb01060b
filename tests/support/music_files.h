#pragma once
// Small music files made byte by byte, for the tests and benchmarks of the scan that run without
// the encoders: an MP3 file (an ID3v2.4 tag before MPEG frames) and a FLAC file (its stream
// information and Vorbis comments before frame bytes), each `size` bytes long. Tags left blank are
// not written. The real encoders' files are made by tests/commands/music_library.sh.
#include <cstddef>
#include <string>

namespace songbin::testing {

struct MusicTagsOf {
  std::string album, albumArtist, artist, title, year, genre;
};

std::string Mp3File(const MusicTagsOf& tags, std::size_t size = 4096);
std::string FlacFile(const MusicTagsOf& tags, std::size_t size = 4096);

}  // namespace songbin::testing
