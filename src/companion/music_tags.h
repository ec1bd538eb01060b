#pragma once
// The tags of one music file, read with TagLib: its kind (found in its bytes, not only by its
// name), the album, album artist, artist, year and genre. Only the tags are read, never the audio,
// except where the kind needs it (AAC or ALAC in an MP4 file). The file is only read: the stream
// TagLib is given refuses every write.
#include <string>
#include <string_view>

namespace songbin::companion {

// What reading one file found.
enum class MusicFileState {
  kRead,      // a music file; its tags below (any of them may be blank)
  kEmpty,     // no bytes at all
  kNotAudio,  // no kind TagLib reads is in its bytes, and no tags either
  kBroken,    // its kind was found, but TagLib could not read it
  kFailed,    // reading it failed (`error` says why)
};

struct MusicTags {
  MusicFileState state = MusicFileState::kRead;
  int error = 0;     // the errno of a failed read
  std::string kind;  // "FLAC", "MP3", "AAC", "ALAC", "Ogg Vorbis", "Opus", ...
  // UTF-8; several values of one tag (ID3v2.4, Vorbis comments) joined by "; ".
  std::string album, albumArtist, artist;
  std::string year;   // of the original date where one is tagged, else of the date
  std::string genre;  // ID3v1 genre numbers as their names
};

// Whether a file's name is one of a kind of music file TagLib reads (by its extension, without
// regard to case): "song.MP3", "a.flac", "b.m4a".
bool NamedLikeMusic(std::string_view name);

// The tags of the regular file open at `fd` (left open), of `length` bytes, named `name`.
MusicTags ReadMusicFile(int fd, long long length, std::string_view name);

// The same, of a file's bytes in memory.
MusicTags ReadMusicBytes(std::string_view bytes, std::string_view name);

}  // namespace songbin::companion
