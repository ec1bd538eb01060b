#pragma once
// Albums from tracks: the one rule by which a player's track list (import) and a folder of music
// files (scan) become one record per album.
#include <cstddef>
#include <string>
#include <unordered_set>
#include <vector>

namespace songbin::companion {

// One track as its source gives it, every text UTF-8.
struct Track {
  std::string album;        // the album's title; a track without one belongs to no album
  std::string albumArtist;  // blank where the source has none
  std::string artist;
  std::string
      year;  // the Release Year as the source chose it (the original date's, else the date's)
  std::string style;   // the genre
  std::string format;  // the kind of file or medium: "FLAC", "MP3", "CD"
  // What else keeps apart albums of the same title without an album artist: the folder of a music
  // file; blank in a track list, where the title alone gathers them.
  std::string group;
  std::string origin;  // where the track came from, for the report: "tracks.csv:12", a path
};

struct Album {
  std::string title, artist, year, style, format;
  std::size_t tracks = 0;
  std::string origin;     // the first track's
  std::size_t first = 0;  // the index of the first track in the list given
};

// The artist of an album whose tracks have neither an album artist nor one artist in common.
inline constexpr const char* kVariousArtists = "Various Artists";

// The albums the tracks make, in the order their first tracks come. Tracks belong together when
// their album titles and album artists are the same (without regard to case or blanks at the ends),
// or, where neither has an album artist, when their titles and groups are; a track without an album
// artist whose title and group name one album artist on other tracks belongs with those. An album's
//   Title   is its title as first met;
//   Artist  is its album artist, else the artist all its tracks share, else "Various Artists"
//           (blank where no track names an artist);
//   Release Year and Style are the ones its tracks share, else the most common (the first met of
//           equals), blanks not counted;
//   Format  is the one its tracks share, else each one met, joined by " + " in the order met.
// Tracks without an album title make no album.
std::vector<Album> GatherAlbums(const std::vector<Track>& tracks);

// The albums of tracks counted as they come, for a progress line: by GatherAlbums' rule, except
// that a track without an album artist is not yet given the one other tracks of its title and
// group name (until they come, the count may be above what GatherAlbums makes of them).
class AlbumCount {
 public:
  void Add(const Track& track);
  std::size_t Count() const { return keys_.size(); }

 private:
  std::unordered_set<std::string> keys_;
};

}  // namespace songbin::companion
