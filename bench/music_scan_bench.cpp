// songbin-csv scan of a music library against reading every byte of it once: the command as a
// whole process (walking the folders, reading each file's tags, gathering the albums, storing
// them), set beside `find DIR -type f -print0 | xargs -0 cat > /dev/null`, both started the same
// way in the same run with the files in the page cache, with the ratio of their times and the
// scan's files per second as counters.
//
//   ./build/songbin_bench --benchmark_filter=ScanProcess
//
// The library is made here: albums of ten tracks in folders Artist/Album/, each track a file of
// about 4 KB (small files are the scan's hard case: cat reads little of each, the scan opens and
// looks at each as much): MP3 files with an ID3v2.4 tag before their MPEG frames, and FLAC files
// with their Vorbis comments, one album in three of FLAC.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "support/temp_dir.h"
#include "timed_process.h"

namespace songbin {
namespace {

namespace fs = std::filesystem;

constexpr int kTracksPerAlbum = 10;
constexpr std::size_t kFileSize = 4096;

void PutBigEndian(std::string& out, std::uint32_t value, int bytes) {
  for (int shift = 8 * (bytes - 1); shift >= 0; shift -= 8)
    out += static_cast<char>((value >> shift) & 0xFF);
}

void PutLittleEndian32(std::string& out, std::uint32_t value) {
  for (int shift = 0; shift < 32; shift += 8) out += static_cast<char>((value >> shift) & 0xFF);
}

void PutSyncsafe(std::string& out, std::uint32_t value) {
  for (int shift = 21; shift >= 0; shift -= 7) out += static_cast<char>((value >> shift) & 0x7F);
}

struct Tags {
  std::string album, artist, title, year, genre;
};

// An ID3v2.4 tag of UTF-8 text frames, then MPEG-1 layer III frames (128 kbit/s, 44.1 kHz).
std::string Mp3File(const Tags& tags) {
  std::string frames;
  for (const auto& [id, text] : {std::pair<const char*, const std::string&>{"TIT2", tags.title},
                                 {"TALB", tags.album},
                                 {"TPE1", tags.artist},
                                 {"TPE2", tags.artist},
                                 {"TDRC", tags.year},
                                 {"TCON", tags.genre}}) {
    frames += id;
    PutSyncsafe(frames, static_cast<std::uint32_t>(text.size() + 1));
    frames += std::string("\0\0\3", 3) + text;
  }
  std::string file = std::string("ID3\4\0\0", 6);
  PutSyncsafe(file, static_cast<std::uint32_t>(frames.size()));
  file += frames;
  constexpr std::size_t kFrameLength = 417;
  while (file.size() + kFrameLength <= kFileSize) {
    std::string frame = "\xFF\xFB\x90\x64";
    frame.resize(kFrameLength, '\0');
    file += frame;
  }
  return file;
}

// "fLaC", the stream's information, the Vorbis comments, and frame bytes to the file's size.
std::string FlacFile(const Tags& tags) {
  std::string file = "fLaC";
  file += std::string("\0\0\0\x22", 4);  // STREAMINFO, 34 bytes
  PutBigEndian(file, 4096, 2);
  PutBigEndian(file, 4096, 2);
  PutBigEndian(file, 0, 3);
  PutBigEndian(file, 0, 3);
  const std::uint64_t format = (44100ull << 44) | (1ull << 41) | (15ull << 36) | 44100;
  PutBigEndian(file, static_cast<std::uint32_t>(format >> 32), 4);
  PutBigEndian(file, static_cast<std::uint32_t>(format), 4);
  file += std::string(16, '\0');
  std::string comments;
  const std::string vendor = "reference libFLAC 1.4.2 20221022";
  PutLittleEndian32(comments, static_cast<std::uint32_t>(vendor.size()));
  comments += vendor;
  const std::vector<std::string> fields = {"TITLE=" + tags.title,   "ALBUM=" + tags.album,
                                           "ARTIST=" + tags.artist, "ALBUMARTIST=" + tags.artist,
                                           "DATE=" + tags.year,     "GENRE=" + tags.genre};
  PutLittleEndian32(comments, static_cast<std::uint32_t>(fields.size()));
  for (const std::string& field : fields) {
    PutLittleEndian32(comments, static_cast<std::uint32_t>(field.size()));
    comments += field;
  }
  file += '\x84';  // the last block: VORBIS_COMMENT
  PutBigEndian(file, static_cast<std::uint32_t>(comments.size()), 3);
  file += comments;
  file += "\xFF\xF8\x69\x08";
  file.resize(kFileSize, '\0');
  return file;
}

class MusicLibrary {
 public:
  explicit MusicLibrary(int files) {
    const std::vector<std::string> genres = {"Rock", "Jazz", "Electronic", "Folk", "Hip-Hop"};
    for (int n = 0; n < files; ++n) {
      const int album = n / kTracksPerAlbum;
      const int track = n % kTracksPerAlbum + 1;
      const std::string artist = "Artist " + std::to_string(album / 5);
      const Tags tags{"Album " + std::to_string(album), artist, "Track " + std::to_string(track),
                      std::to_string(1960 + album % 60),
                      genres[static_cast<std::size_t>(album) % genres.size()]};
      const fs::path folder = fs::path("library") / artist / tags.album;
      if (track == 1) fs::create_directories(temp_.path() / folder);
      const bool flac = album % 3 == 0;
      temp_.Write((folder / (std::to_string(track) + (flac ? ".flac" : ".mp3"))).string(),
                  flac ? FlacFile(tags) : Mp3File(tags));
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
  double scanMs = 0;
  double catMs = 0;
  for (auto _ : state) {
    fs::remove(data);
    const double ours = TimedProcess(scan);
    const double theirs = TimedProcess(cat);
    if (ours < 0 || theirs < 0) {
      state.SkipWithError(ours < 0 ? "songbin-csv scan failed" : "find | xargs cat failed");
      return;
    }
    scanMs += ours;
    catMs += theirs;
    state.SetIterationTime((ours + theirs) / 1000);
  }
  const auto runs = static_cast<double>(state.iterations());
  state.counters["scan_ms"] = scanMs / runs;
  state.counters["cat_ms"] = catMs / runs;
  state.counters["ratio"] = scanMs / catMs;
  state.counters["files_per_s"] = files * runs / (scanMs / 1000);
  state.SetItemsProcessed(state.iterations() * files);
}
BENCHMARK(BM_ScanProcessAgainstCat)
    ->Arg(3000)
    ->Arg(20000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace songbin
