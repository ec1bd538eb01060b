// Albums from tracks: which tracks make one album, and what each field of the album is.
#include "companion/albums.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace songbin::companion {
namespace {

// Puts each album on one line, its fields in a fixed order and parted by bars, so that a single
// string comparison checks the fields, the number of albums and their order. A line ending in "3 |
// a:2 #0" means three tracks, an origin of a:2 and a first track at index 0 of the input.
std::string Shown(const std::vector<Album>& albums) {
  std::string text;
  for (const Album& a : albums)
    text += a.title + " | " + a.artist + " | " + a.year + " | " + a.style + " | " + a.format +
            " | " + std::to_string(a.tracks) + " | " + a.origin + " #" + std::to_string(a.first) +
            "\n";
  return text;
}

// The tracks are written in member order: album, album artist, artist, year, style, format,
// folder, origin. The text in albums must match what Shown gives, down to the line end after each
// album; what is printed when a case fails.
struct Case {
  const char* what;
  std::vector<Track> tracks;
  const char* albums;
};

TEST(GatherAlbums, OneRecordPerAlbumWithTheFieldsItsTracksShareOrTheMostCommon) {
  // In the first case tracks 0, 1 and 3 make one album: case and the trailing blank are ignored,
  // and track 1, without an album artist, joins by its title. Rock beats Pop two to one. Kind of
  // Blue starts at index 2, hence its #2.
  const std::vector<Case> cases = {
      {"an album artist gathers its tracks, whatever their case, and those of its title without "
       "one",
       {{"Abbey Road", "The Beatles", "The Beatles", "1969", "Rock", "CD", "", "a:2"},
        {"Abbey Road", "", "The Beatles", "1969", "Rock", "CD", "", "a:3"},
        {"Kind of Blue", "", "Miles Davis", "1959", "Jazz", "CD", "", "a:4"},
        {"abbey road ", "the beatles", "The Beatles", "1969", "Pop", "CD", "", "a:5"}},
       "Abbey Road | The Beatles | 1969 | Rock | CD | 3 | a:2 #0\n"
       "Kind of Blue | Miles Davis | 1959 | Jazz | CD | 1 | a:4 #2\n"},
      {"no album artist and several artists: Various Artists; the most common year and style",
       {{"Now 1", "", "A", "1990", "Pop", "MP3", "", "1"},
        {"Now 1", "", "B", "1991", "Dance", "MP3", "", "2"},
        {"Now 1", "", "C", "1991", "Dance", "FLAC", "", "3"},
        {"Now 1", "", "C", "", "", "MP3", "", "4"}},
       "Now 1 | Various Artists | 1991 | Dance | MP3 + FLAC | 4 | 1 #0\n"},
      {"the folder parts albums of one title without an album artist, not with one",
       {{"Greatest Hits", "", "Queen", "1981", "", "MP3", "/m/queen", "q1"},
        {"Greatest Hits", "", "ABBA", "1992", "", "MP3", "/m/abba", "b1"},
        {"Live", "Band", "Band", "2001", "", "FLAC", "/m/live/CD1", "l1"},
        {"Live", "Band", "Band", "2001", "", "FLAC", "/m/live/CD2", "l2"}},
       "Greatest Hits | Queen | 1981 |  | MP3 | 1 | q1 #0\n"
       "Greatest Hits | ABBA | 1992 |  | MP3 | 1 | b1 #1\n"
       "Live | Band | 2001 |  | FLAC | 2 | l1 #2\n"},
      {"tracks without an album make none; no artist at all leaves Artist blank",
       {{"", "X", "X", "2000", "", "", "", "1"},
        {"  ", "", "", "", "", "", "", "2"},
        {"Untitled", "", "", "", "", "", "", "3"}},
       "Untitled |  |  |  |  | 1 | 3 #2\n"},
      {"equal counts: the first met wins",
       {{"T", "", "A", "1970", "Rock", "LP", "", "1"},
        {"T", "", "A", "1971", "Folk", "LP", "", "2"}},
       "T | A | 1970 | Rock | LP | 2 | 1 #0\n"},
  };
  for (const Case& c : cases) EXPECT_EQ(Shown(GatherAlbums(c.tracks)), c.albums) << c.what;
}

TEST(AlbumCount, CountsAsGatherAlbumsGathersTracksThatNameTheirAlbumArtist) {
  // The first two tracks are one album and ABBA's folder makes a second. The two Live tracks share
  // an album artist, so their folders do not part them and they are the third. The last track
  // names no album and adds nothing.
  const std::vector<Track> tracks = {
      {"Greatest Hits", "", "Queen", "", "", "MP3", "/m/queen", "1"},
      {"greatest hits ", "", "Queen", "", "", "MP3", "/m/queen", "2"},
      {"Greatest Hits", "", "ABBA", "", "", "MP3", "/m/abba", "3"},
      {"Live", "Band", "Band", "", "", "FLAC", "/m/live/CD1", "4"},
      {"Live", "band", "Band", "", "", "FLAC", "/m/live/CD2", "5"},
      {"", "X", "X", "", "", "", "", "6"},
  };
  AlbumCount count;
  for (const Track& track : tracks) count.Add(track);
  // The count taken track by track must agree with the gathered list; the fixed 3 below catches
  // both going wrong in the same way.
  EXPECT_EQ(count.Count(), GatherAlbums(tracks).size());
  EXPECT_EQ(count.Count(), 3u);
}

}  // namespace
}  // namespace songbin::companion
