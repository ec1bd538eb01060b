// songbin-csv scan of a music library against reading every byte of it once: the command as a
// whole process (walking the folders, reading each file's tags, gathering the albums, storing
// them), set beside `find DIR -type f -print0 | xargs -0 cat > /dev/null`, both started the same
// way in the same run with the files in the page cache, with the ratio of their times and the
// scan's files per second as counters.
//
//   ./build/songbin_bench --benchmark_filter=ScanProcess
//
// The library is made here (tests/support/music_files.h): albums of ten tracks in folders
// Artist/Album/, each track a file of 4 KB (small files are the scan's hard case: cat reads
// little of each, the scan opens and looks at each as much), MP3 files with an ID3v2.4 tag, and
// FLAC files with their Vorbis comments, one album in three.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "support/music_files.h"
#include "support/temp_dir.h"
#include "timed_process.h"

namespace songbin {
namespace {

namespace fs = std::filesystem;

constexpr int kTracksPerAlbum = 10;

class MusicLibrary {
 public:
  explicit MusicLibrary(int files) {
    const std::vector<std::string> genres = {"Rock", "Jazz", "Electronic", "Folk", "Hip-Hop"};
    for (int n = 0; n < files; ++n) {
      const int album = n / kTracksPerAlbum;
      const int track = n % kTracksPerAlbum + 1;
      const std::string artist = "Artist " + std::to_string(album / 5);
      const testing::MusicTagsOf tags{"Album " + std::to_string(album),
                                      artist,
                                      artist,
                                      "Track " + std::to_string(track),
                                      std::to_string(1960 + album % 60),
                                      genres[static_cast<std::size_t>(album) % genres.size()]};
      const fs::path folder = fs::path("library") / artist / tags.album;
      if (track == 1) fs::create_directories(temp_.path() / folder);
      const bool flac = album % 3 == 0;
      temp_.Write((folder / (std::to_string(track) + (flac ? ".flac" : ".mp3"))).string(),
                  flac ? testing::FlacFile(tags) : testing::Mp3File(tags));
    }
  }
  std::string Path(const std::string& name) const { return temp_.Path(name); }

 private:
  testing::TempDir temp_{"songbin-bench"};
};

// The scan and the reading of every byte, one after the other in each iteration, each a whole
// process started the same way, after one untimed run of each (so that both find every file in
// the page cache). The counters are each one's mean time, the ratio of the scan's to cat's (at
// most 3 is the aim) and the files the scan reads a second.
void BM_ScanProcessAgainstCat(benchmark::State& state) {
  const int files = static_cast<int>(state.range(0));
  MusicLibrary library(files);
  const std::string folder = library.Path("library");
  const std::string data = library.Path("MUSIC1.DAT");
  const std::vector<std::string> scan = {SONGBIN_CSV_COMMAND, "scan", "--quiet", folder, data};
  const std::vector<std::string> cat = {
      "sh", "-c", "find \"$0\" -type f -print0 | xargs -0 cat > /dev/null", folder};
  fs::remove(data);
  if (TimedProcess(scan) < 0 || TimedProcess(cat) < 0) {
    state.SkipWithError("songbin-csv scan or find | xargs cat failed");
    return;
  }
  if (fs::file_size(data) != static_cast<std::uintmax_t>(files / kTracksPerAlbum) * 360u) {
    state.SkipWithError("songbin-csv scan did not store one record per album");
    return;
  }
  const double scanMs = TimeAgainst(
      state, {"scan", scan, "songbin-csv scan failed"}, {"cat", cat, "find | xargs cat failed"},
      [&] { fs::remove(data); }, [] { return std::string(); });
  if (scanMs > 0) state.counters["files_per_s"] = files / (scanMs / 1000);
  state.SetItemsProcessed(state.iterations() * files);
}
BENCHMARK(BM_ScanProcessAgainstCat)
    ->Arg(3000)
    ->Arg(20000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace songbin
