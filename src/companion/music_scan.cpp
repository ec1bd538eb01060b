// songbin-csv scan.
#include "companion/music_scan.h"

#include <cerrno>
#include <cstring>
#include <vector>

#include "companion/albums.h"
#include "companion/command_failure.h"
#include "companion/field_writer.h"
#include "companion/music_folder.h"
#include "companion/music_tags.h"
#include "companion/progress_line.h"
#include "companion/record_batch.h"
#include "companion/text_convert.h"

namespace songbin::companion {

namespace {

// Walks a folder of music files and adds one record per album to a record batch. During the walk,
// TrackReader is called back for each wanted file and turns its tags into a track, or keeps a note
// of why there is none. Nothing is grouped or stored until the walk is over: Scan then gathers the
// tracks into albums, reports the notes, opens the batch with the number of albums and fills it.
// ScanMusic wraps the whole run so that a failure is reported.
const Noun kFiles{"file", "files"};

// A folder named for one disc of an album ("CD1", "CD 2", "Disc 1", "disk_3") holds part of the
// album of the folder it is in: its tracks are gathered as that folder's.
std::string AlbumFolder(const std::string& folder) {
  // "/m/Box/CD 2" gives "/m/Box": after "cd" the space is skipped and only digits are left.
  // "/m/Box/Discography" stays as it is, since "o" follows "disc".
  const std::size_t slash = folder.rfind('/');
  // Without a slash, or with only the leading one, there is no parent path to return.
  if (slash == std::string::npos || slash == 0) return folder;
  std::string name = folder.substr(slash + 1);
  // Only this copy is lowercased, so the path returned keeps its case.
  for (char& ch : name) ch = static_cast<char>(ch >= 'A' && ch <= 'Z' ? ch - 'A' + 'a' : ch);
  std::size_t at = 0;
  for (const char* word : {"cd", "disc", "disk"}) {
    if (name.rfind(word, 0) == 0) {
      at = std::strlen(word);
      break;
    }
  }
  if (at == 0) return folder;
  while (at < name.size() && (name[at] == ' ' || name[at] == '_' || name[at] == '-')) ++at;
  // A bare "CD" has no disc number and counts as an ordinary folder.
  if (at == name.size()) return folder;
  for (; at < name.size(); ++at)
    if (name[at] < '0' || name[at] > '9') return folder;
  return folder.substr(0, slash);
}

// The view points into `path`, so it must not outlive that string.
std::string_view NameOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string_view(path)
                                    : std::string_view(path).substr(slash + 1);
}

// The walk's visitor: the tags of each music file, made a track, or what kept it from being one.
class TrackReader final : public FolderVisitor {
 public:
  explicit TrackReader(ProgressLine& progress) : progress_(progress) {}

  bool Wanted(std::string_view name) override { return NamedLikeMusic(name); }
  void File(const std::string& path, const std::string& folder, int fd, long long size) override {
    // Counted before the outcome is known, so files left out or failing while read are included.
    ++filesRead_;
    MusicTags tags = ReadMusicFile(fd, size, NameOf(path));
    switch (tags.state) {
      case MusicFileState::kRead:
        // Only the album is required; a track with a blank artist, year or genre is still kept.
        if (tags.album.empty()) {
          LeftOut(path, "no album tag, left out");
          break;
        }
        tracks_.push_back({std::move(tags.album), std::move(tags.albumArtist),
                           std::move(tags.artist), std::move(tags.year), std::move(tags.genre),
                           std::move(tags.kind), AlbumFolder(folder), path});
        // `tags` has been moved from by now, so the count is taken from the stored track.
        counted_.Add(tracks_.back());
        break;
      case MusicFileState::kEmpty:
        LeftOut(path, "empty, left out");
        break;
      case MusicFileState::kNotAudio:
        LeftOut(path, "not an audio file, left out");
        break;
      case MusicFileState::kBroken:
        // The short text is the group and the longer one the detail, so a broken FLAC and a broken
        // MP3 fall into one group though each line names its own kind.
        LeftOut(path, "broken, left out",
                "broken (it cannot be read as " + tags.kind + "), left out");
        break;
      case MusicFileState::kFailed:
        // A read that fails midway joins the same list as what the walk itself could not open.
        Unreadable(path, false, tags.error);
        break;
    }
    progress_.Update([&] {
      return Counted(filesRead_, "music file", "music files") + ", " +
             Counted(static_cast<long long>(counted_.Count()), "album", "albums") + ": " + folder;
    });
  }
  void Unreadable(const std::string& path, bool folder, int error) override {
    unreadable_.push_back({path,
                           std::string(folder ? "folder " : "") + "cannot be read (" +
                               std::strerror(error) + "), passed over",
                           {}});
  }

  // What kept files from being tracks: what could not be read, each on its line (even with
  // --quiet), and the rest grouped by what it was, with the changes made to the albums.
  void Report(BatchReport& report) const {
    for (const Note& note : unreadable_) report.At(Origin{note.where}, note.detail);
    for (const Note& note : leftOut_)
      report.Changed(Origin{note.where}, note.kind, kFiles, [&] { return note.detail; });
  }

  long long FilesRead() const { return filesRead_; }
  const std::vector<Track>& Tracks() const { return tracks_; }

 private:
  struct Note {
    std::string where, detail, kind;
  };

  // Without a `detail`, `kind` serves as both the group and the text shown.
  void LeftOut(const std::string& path, const std::string& kind, std::string detail = {}) {
    leftOut_.push_back({path, detail.empty() ? kind : std::move(detail), kind});
  }

  ProgressLine& progress_;
  long long filesRead_ = 0;
  std::vector<Track> tracks_;
  AlbumCount counted_;
  std::vector<Note> unreadable_, leftOut_;
};

BatchOptions BatchOf(const ScanOptions& options) {
  BatchOptions batch = options.batch;
  batch.source = options.folder;
  batch.noun = {"album", "albums"};
  return batch;
}

int Scan(const ScanOptions& options, std::ostream& err) {
  RecordBatch batch(BatchOf(options), err);
  BatchReport& report = batch.Report();
  ProgressLine progress(err, options.progress && options.batch.verbosity != Verbosity::kQuiet,
                        options.width, options.progressEvery);
  TrackReader reader(progress);
  WalkFolder(options.folder, reader);
  // The progress line must be gone before the report writes, or its text would land on the same
  // line. If the walk throws, the destructor of `progress` erases it instead.
  progress.Clear();
  // Gathered only after the walk, as the discs of one album may lie in several folders.
  const std::vector<Album> albums = GatherAlbums(reader.Tracks());
  report.Tell(options.folder + ": " + Counted(reader.FilesRead(), "music file", "music files") +
              " read, " +
              Counted(static_cast<long long>(reader.Tracks().size()), "track", "tracks") +
              " made " + Counted(static_cast<long long>(albums.size()), "album", "albums"));
  reader.Report(report);
  // With no albums the loop adds nothing, yet the batch is still opened and finished.
  batch.Open(albums.size());
  FieldWriter writer;
  for (const Album& album : albums) {
    BatchRecord made;
    made.record.Clear();
    writer.Store(made, kTitle, album.title);
    writer.Store(made, kArtist, album.artist);
    writer.Store(made, kReleaseYear, album.year);
    writer.Store(made, kStyle, album.style);
    writer.Store(made, kFormat, album.format);
    FieldWriter::CheckTitle(made);
    batch.Add(Origin{album.origin}, made);
  }
  return batch.Finish();
}

}  // namespace

int ScanMusic(const ScanOptions& options, std::ostream& err) {
  // A root that cannot be opened throws from WalkFolder, before any record is added, so "nothing
  // written" holds for it.
  return ReportingFailure(err, "; nothing written", [&] { return Scan(options, err); });
}

}  // namespace songbin::companion
