// Albums from tracks.
#include "companion/albums.h"

#include <algorithm>
#include <cctype>
#include <unordered_map>

namespace songbin::companion {

namespace {

// A text as albums are compared: without blanks at the ends, ASCII letters in lower case.
std::string Folded(const std::string& text) {
  const std::size_t first = text.find_first_not_of(' ');
  if (first == std::string::npos) return {};
  std::string folded = text.substr(first, text.find_last_not_of(' ') - first + 1);
  for (char& ch : folded) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  return folded;
}

// The texts an album's tracks gave one field, each once with its count, in the order first met.
class Tally {
 public:
  void Add(const std::string& text) {
    const std::string key = Folded(text);
    if (key.empty()) return;
    for (Entry& entry : entries_) {
      if (entry.key == key) {
        ++entry.count;
        return;
      }
    }
    entries_.push_back({key, text.substr(text.find_first_not_of(' ')), 1});
  }
  bool None() const { return entries_.empty(); }
  bool Shared() const { return entries_.size() == 1; }
  // The most common text (the first met of equals); blank when none was given.
  std::string MostCommon() const {
    const Entry* best = nullptr;
    for (const Entry& entry : entries_)
      if (best == nullptr || entry.count > best->count) best = &entry;
    return best ? best->text : std::string();
  }
  std::string Joined(const std::string& between) const {
    std::string joined;
    for (const Entry& entry : entries_) joined += (joined.empty() ? "" : between) + entry.text;
    return joined;
  }

 private:
  struct Entry {
    std::string key, text;
    std::size_t count;
  };
  std::vector<Entry> entries_;
};

// The album a track belongs to, by its title and album artist (both folded), or its group where it
// has no album artist. The separators are bytes no text of a track holds.
std::string AlbumKey(const std::string& title, const std::string& albumArtist, const Track& track) {
  return title + '\x1f' + (albumArtist.empty() ? "\x1e" + track.group : albumArtist);
}

struct Gathering {
  Album album;
  Tally albumArtist, artist, year, style, format;
};

}  // namespace

std::vector<Album> GatherAlbums(const std::vector<Track>& tracks) {
  // The separators are bytes no text of a track holds.
  const auto place = [](const std::string& title, const Track& track) {
    return title + '\x1f' + track.group;
  };
  // The one album artist each title names in each group ("\x1e" where it names several), which a
  // track of that title and group without an album artist takes: tags are often set on some
  // tracks of an album only.
  std::unordered_map<std::string, std::string> namedArtist;
  for (const Track& track : tracks) {
    const std::string albumArtist = Folded(track.albumArtist);
    if (albumArtist.empty()) continue;
    const auto [at, added] =
        namedArtist.try_emplace(place(Folded(track.album), track), albumArtist);
    if (!added && at->second != albumArtist) at->second = "\x1e";
  }
  std::vector<Gathering> gathered;
  std::unordered_map<std::string, std::size_t> index;
  for (const Track& track : tracks) {
    const std::string title = Folded(track.album);
    if (title.empty()) continue;
    std::string albumArtist = Folded(track.albumArtist);
    if (albumArtist.empty()) {
      const auto named = namedArtist.find(place(title, track));
      if (named != namedArtist.end() && named->second != "\x1e") albumArtist = named->second;
    }
    const auto [at, added] =
        index.try_emplace(AlbumKey(title, albumArtist, track), gathered.size());
    if (added) {
      Gathering& fresh = gathered.emplace_back();
      fresh.album.title = track.album.substr(track.album.find_first_not_of(' '));
      fresh.album.origin = track.origin;
      fresh.album.first = static_cast<std::size_t>(&track - tracks.data());
    }
    Gathering& g = gathered[at->second];
    ++g.album.tracks;
    g.albumArtist.Add(track.albumArtist);
    g.artist.Add(track.artist);
    g.year.Add(track.year);
    g.style.Add(track.style);
    g.format.Add(track.format);
  }
  std::vector<Album> albums;
  albums.reserve(gathered.size());
  for (Gathering& g : gathered) {
    Album& album = g.album;
    album.artist = !g.albumArtist.MostCommon().empty()    ? g.albumArtist.MostCommon()
                   : g.artist.None() || g.artist.Shared() ? g.artist.MostCommon()
                                                          : kVariousArtists;
    album.year = g.year.MostCommon();
    album.style = g.style.MostCommon();
    album.format = g.format.Joined(" + ");
    albums.push_back(std::move(album));
  }
  return albums;
}

void AlbumCount::Add(const Track& track) {
  const std::string title = Folded(track.album);
  if (!title.empty()) keys_.insert(AlbumKey(title, Folded(track.albumArtist), track));
}

}  // namespace songbin::companion
