// The tags of one music file, read with TagLib.
#include "companion/music_tags.h"

#include <taglib/aifffile.h>
#include <taglib/apefile.h>
#include <taglib/asffile.h>
#include <taglib/flacfile.h>
#include <taglib/id3v1genres.h>
#include <taglib/id3v2framefactory.h>
#include <taglib/itfile.h>
#include <taglib/modfile.h>
#include <taglib/mp4file.h>
#include <taglib/mpcfile.h>
#include <taglib/mpegfile.h>
#include <taglib/oggflacfile.h>
#include <taglib/opusfile.h>
#include <taglib/s3mfile.h>
#include <taglib/speexfile.h>
#include <taglib/tdebuglistener.h>
#include <taglib/tiostream.h>
#include <taglib/tpropertymap.h>
#include <taglib/trueaudiofile.h>
#include <taglib/vorbisfile.h>
#include <taglib/wavfile.h>
#include <taglib/wavpackfile.h>
#include <taglib/xmfile.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <climits>
#include <cstring>
#include <memory>

#include "companion/field_rules.h"

namespace songbin::companion {

namespace {

using TagLib::IOStream;

// A file's bytes for TagLib, from an open file or from memory, read only: every write is refused
// (nothing is changed), a read never goes past the end (a size a hostile file claims costs no more
// than the file holds), and small reads are served from one window of the file, so that TagLib's
// many reads of a few bytes each cost few system calls.
class ReadOnlyStream final : public IOStream {
 public:
  ReadOnlyStream(int fd, long long length, std::string_view name)
      : fd_(fd), length_(Clamped(length)), name_(name) {}
  ReadOnlyStream(std::string_view bytes, std::string_view name)
      : memory_(bytes), length_(Clamped(static_cast<long long>(bytes.size()))), name_(name) {}

  TagLib::FileName name() const override { return name_.c_str(); }
  TagLib::ByteVector readBlock(unsigned long wanted) override {
    if (position_ >= length_ || wanted == 0) return {};
    const auto length = static_cast<unsigned int>(
        std::min<unsigned long>(wanted, static_cast<unsigned long>(length_ - position_)));
    TagLib::ByteVector block(length, '\0');
    const std::size_t got = Read(block.data(), length, position_);
    if (got < length) block.resize(static_cast<unsigned int>(got));
    position_ += static_cast<long>(got);
    return block;
  }
  void writeBlock(const TagLib::ByteVector&) override {}
  void insert(const TagLib::ByteVector&, unsigned long, unsigned long) override {}
  void removeBlock(unsigned long, unsigned long) override {}
  bool readOnly() const override { return true; }
  bool isOpen() const override { return true; }
  // As a file's: a place before the start is refused (the place stays), one past the end is
  // taken (reads there give nothing).
  void seek(long offset, Position from = Beginning) override {
    const long base = from == Beginning ? 0 : from == Current ? position_ : length_;
    if (offset < 0 ? base < -offset : base > LONG_MAX - offset) return;
    position_ = base + offset;
  }
  long tell() const override { return position_; }
  long length() override { return length_; }
  void truncate(long) override {}

  int error() const { return error_; }

 private:
  static constexpr std::size_t kWindow = 16 * 1024;

  static long Clamped(long long length) {
    return static_cast<long>(std::clamp<long long>(length, 0, LONG_MAX));
  }

  // Up to `length` bytes at `at` into `into`; fewer only at a failure.
  std::size_t Read(char* into, std::size_t length, long at) {
    if (fd_ < 0) {
      std::memcpy(into, memory_.data() + at, length);
      return length;
    }
    if (length <= kWindow) {
      if (at < windowAt_ || at + static_cast<long>(length) > windowAt_ + windowLength_) {
        windowAt_ = at;
        windowLength_ = static_cast<long>(ReadAt(Window(), kWindow, at));
      }
      const std::size_t got =
          std::min<std::size_t>(length, static_cast<std::size_t>(windowAt_ + windowLength_ - at));
      std::memcpy(into, Window() + (at - windowAt_), got);
      return got;
    }
    return ReadAt(into, length, at);
  }

  // One window for every file a thread reads (Read has one stream at a time), made once and never
  // filled with zeros: a stream reads from it only what it has put there itself.
  static char* Window() {
    static thread_local const std::unique_ptr<char[]> window(new char[kWindow]);
    return window.get();
  }

  // pread until `length` bytes, the end of the file or a failure.
  std::size_t ReadAt(char* into, std::size_t length, long at) {
    std::size_t got = 0;
    while (got < length) {
      const ssize_t n = ::pread(fd_, into + got, length - got, at + static_cast<long>(got));
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) error_ = errno;
      if (n <= 0) break;
      got += static_cast<std::size_t>(n);
    }
    return got;
  }

  const int fd_ = -1;
  const std::string_view memory_;
  const long length_;
  const std::string name_;
  long position_ = 0;
  long windowAt_ = 0;
  long windowLength_ = 0;  // what of the file the thread's window holds for this stream
  int error_ = 0;
};

// TagLib's own messages about the files it reads are not the scan's to show.
class Silent final : public TagLib::DebugListener {
 public:
  void printMessage(const TagLib::String&) override {}
};

void SilenceTagLib() {
  static Silent silent;
  static const bool once = (TagLib::setDebugListener(&silent), true);
  (void)once;
}

// One kind of file TagLib reads: its name, whether a stream holds it (a quick look at its first
// bytes; nullptr where TagLib has no such look, and the name alone tells), and how it is opened.
struct Kind {
  const char* name;
  bool (*holds)(IOStream*);
  TagLib::File* (*open)(IOStream*);
};

template <class File>
TagLib::File* Open(IOStream* stream) {
  return new File(stream, false);
}
template <class File>
TagLib::File* OpenWithFrames(IOStream* stream) {
  return new File(stream, TagLib::ID3v2::FrameFactory::instance(), false);
}
// MP4 holds AAC or ALAC; which one is in the audio properties.
TagLib::File* OpenMp4(IOStream* stream) {
  return new TagLib::MP4::File(stream, true, TagLib::MP4::Properties::Fast);
}

namespace T = TagLib;
// In the order a file whose name tells nothing is tried: MPEG last, as its look is the loosest.
const std::array<Kind, 18> kKinds = {{
    {"FLAC", T::FLAC::File::isSupported, OpenWithFrames<T::FLAC::File>},
    {"Ogg Vorbis", T::Ogg::Vorbis::File::isSupported, Open<T::Ogg::Vorbis::File>},
    {"Opus", T::Ogg::Opus::File::isSupported, Open<T::Ogg::Opus::File>},
    {"Speex", T::Ogg::Speex::File::isSupported, Open<T::Ogg::Speex::File>},
    {"FLAC", T::Ogg::FLAC::File::isSupported, Open<T::Ogg::FLAC::File>},
    {"MP4", T::MP4::File::isSupported, OpenMp4},
    {"WMA", T::ASF::File::isSupported, Open<T::ASF::File>},
    {"WAV", T::RIFF::WAV::File::isSupported, Open<T::RIFF::WAV::File>},
    {"AIFF", T::RIFF::AIFF::File::isSupported, Open<T::RIFF::AIFF::File>},
    {"Musepack", T::MPC::File::isSupported, Open<T::MPC::File>},
    {"WavPack", T::WavPack::File::isSupported, Open<T::WavPack::File>},
    {"APE", T::APE::File::isSupported, Open<T::APE::File>},
    {"TrueAudio", T::TrueAudio::File::isSupported, OpenWithFrames<T::TrueAudio::File>},
    {"MP3", T::MPEG::File::isSupported, OpenWithFrames<T::MPEG::File>},
    {"MOD", nullptr, Open<T::Mod::File>},
    {"S3M", nullptr, Open<T::S3M::File>},
    {"IT", nullptr, Open<T::IT::File>},
    {"XM", nullptr, Open<T::XM::File>},
}};

const Kind* KindNamed(const char* name) {
  for (const Kind& kind : kKinds)
    if (std::strcmp(kind.name, name) == 0) return &kind;
  return nullptr;
}

// The kind each extension names, as TagLib's own list has them.
struct Extension {
  const char* extension;
  const Kind* kind;
};

const std::vector<Extension>& Extensions() {
  static const std::vector<Extension> extensions = [] {
    const Kind* mp4 = KindNamed("MP4");
    const Kind* aiff = KindNamed("AIFF");
    const Kind* mod = KindNamed("MOD");
    return std::vector<Extension>{
        {"mp3", KindNamed("MP3")},
        {"flac", KindNamed("FLAC")},
        {"ogg", KindNamed("Ogg Vorbis")},
        {"oga", KindNamed("Ogg Vorbis")},
        {"opus", KindNamed("Opus")},
        {"spx", KindNamed("Speex")},
        {"m4a", mp4},
        {"m4b", mp4},
        {"m4p", mp4},
        {"m4r", mp4},
        {"m4v", mp4},
        {"mp4", mp4},
        {"3g2", mp4},
        {"wma", KindNamed("WMA")},
        {"asf", KindNamed("WMA")},
        {"wav", KindNamed("WAV")},
        {"aif", aiff},
        {"aiff", aiff},
        {"aifc", aiff},
        {"afc", aiff},
        {"mpc", KindNamed("Musepack")},
        {"wv", KindNamed("WavPack")},
        {"ape", KindNamed("APE")},
        {"tta", KindNamed("TrueAudio")},
        {"mod", mod},
        {"module", mod},
        {"nst", mod},
        {"wow", mod},
        {"s3m", KindNamed("S3M")},
        {"it", KindNamed("IT")},
        {"xm", KindNamed("XM")},
    };
  }();
  return extensions;
}

const Kind* KindOfName(std::string_view name) {
  const std::size_t dot = name.rfind('.');
  if (dot == std::string_view::npos || dot + 1 == name.size() || name.size() - dot > 8)
    return nullptr;
  char lower[8] = {};
  std::size_t n = 0;
  for (char ch : name.substr(dot + 1))
    lower[n++] = static_cast<char>(ch >= 'A' && ch <= 'Z' ? ch - 'A' + 'a' : ch);
  const std::string_view extension(lower, n);
  for (const Extension& known : Extensions())
    if (extension == known.extension) return known.kind;
  return nullptr;
}

// The kind in the stream's bytes: the one its name gives when they show it, else the first they
// show (`shown`); else the name's kind all the same (a truncated file may still have its tags),
// or nothing.
const Kind* KindIn(IOStream& stream, const Kind* named, bool& shown) {
  const auto holds = [&](const Kind& kind) {
    stream.seek(0);
    return kind.holds != nullptr && kind.holds(&stream);
  };
  shown = true;
  if (named != nullptr && holds(*named)) return named;
  for (const Kind& kind : kKinds)
    if (&kind != named && holds(kind)) return &kind;
  shown = false;
  return named;
}

std::string Utf8(const TagLib::String& text) {
  return text.to8Bit(true);
}

// Each non-blank value of `key`, joined by "; " (or the first alone).
std::string Values(const TagLib::PropertyMap& tags, const char* key, bool firstOnly = false) {
  const auto found = tags.find(key);
  std::string joined;
  if (found == tags.end()) return joined;
  for (const TagLib::String& value : found->second) {
    std::string text = Utf8(value.stripWhiteSpace());
    if (text.empty()) continue;
    if (firstOnly) return text;
    joined += (joined.empty() ? "" : "; ") + text;
  }
  return joined;
}

// An ID3v1 genre number ("17", "(17)") as its name; any other genre as it is.
std::string GenreNamed(const TagLib::String& genre) {
  std::string text = Utf8(genre.stripWhiteSpace());
  std::string_view digits = text;
  if (digits.size() > 2 && digits.front() == '(' && digits.back() == ')')
    digits = digits.substr(1, digits.size() - 2);
  if (digits.empty() || digits.size() > 3 ||
      !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
    return text;
  const TagLib::String name = TagLib::ID3v1::genre(std::stoi(std::string(digits)));
  return name.isEmpty() ? text : Utf8(name);
}

std::string Genres(const TagLib::PropertyMap& tags) {
  const auto found = tags.find("GENRE");
  std::string joined;
  if (found == tags.end()) return joined;
  for (const TagLib::String& value : found->second) {
    const std::string name = GenreNamed(value);
    if (!name.empty()) joined += (joined.empty() ? "" : "; ") + name;
  }
  return joined;
}

std::string YearOf(const std::string& date) {
  return date.empty() ? std::string() : YearOfDate(date).value_or("");
}

void TakeTags(const TagLib::File& file, MusicTags& tags) {
  const TagLib::PropertyMap properties = file.properties();
  // Where the map has no album, artist or genre (a second tag of an MP3 file may hold them), the
  // file's tags as one.
  const TagLib::Tag* merged = file.tag();
  const auto orMerged = [&](std::string text, TagLib::String (TagLib::Tag::*field)() const) {
    if (text.empty() && merged != nullptr) text = Utf8((merged->*field)().stripWhiteSpace());
    return text;
  };
  tags.album = orMerged(Values(properties, "ALBUM", true), &TagLib::Tag::album);
  tags.albumArtist = Values(properties, "ALBUMARTIST");
  tags.artist = orMerged(Values(properties, "ARTIST"), &TagLib::Tag::artist);
  std::string genre = Genres(properties);
  if (genre.empty() && merged != nullptr) genre = GenreNamed(merged->genre());
  tags.genre = genre;
  for (const char* key : {"ORIGINALDATE", "ORIGINALYEAR", "DATE"}) {
    tags.year = YearOf(Values(properties, key, true));
    if (!tags.year.empty()) break;
  }
  if (tags.year.empty() && merged != nullptr && merged->year() != 0)
    tags.year = YearOf(std::to_string(merged->year()));
}

std::string KindOfMp4(const TagLib::File& file) {
  const auto* properties = dynamic_cast<const TagLib::MP4::Properties*>(file.audioProperties());
  if (properties == nullptr) return "MP4";
  switch (properties->codec()) {
    case TagLib::MP4::Properties::AAC:
      return "AAC";
    case TagLib::MP4::Properties::ALAC:
      return "ALAC";
    default:
      return "MP4";
  }
}

bool HasTags(const MusicTags& tags) {
  return !tags.album.empty() || !tags.albumArtist.empty() || !tags.artist.empty() ||
         !tags.year.empty() || !tags.genre.empty();
}

MusicTags Read(ReadOnlyStream& stream, std::string_view name) {
  SilenceTagLib();
  MusicTags tags;
  bool shown = false;
  const Kind* kind = stream.length() == 0 ? nullptr : KindIn(stream, KindOfName(name), shown);
  if (stream.length() == 0) {
    tags.state = MusicFileState::kEmpty;
  } else if (kind == nullptr) {
    tags.state = MusicFileState::kNotAudio;
  } else {
    stream.seek(0);
    const std::unique_ptr<TagLib::File> file(kind->open(&stream));
    tags.kind = kind->name;
    if (file->isValid()) {
      TakeTags(*file, tags);
      if (std::strcmp(kind->name, "MP4") == 0) tags.kind = KindOfMp4(*file);
    }
    // A kind TagLib has no look for is what the name says when TagLib reads it as that; a file
    // whose bytes show no kind is one when it has tags.
    if (!file->isValid())
      tags.state = shown ? MusicFileState::kBroken : MusicFileState::kNotAudio;
    else if (!shown && kind->holds != nullptr && !HasTags(tags))
      tags.state = MusicFileState::kNotAudio;
  }
  if (stream.error() != 0) {
    tags.state = MusicFileState::kFailed;
    tags.error = stream.error();
  }
  return tags;
}

}  // namespace

bool NamedLikeMusic(std::string_view name) {
  return KindOfName(name) != nullptr;
}

MusicTags ReadMusicFile(int fd, long long length, std::string_view name) {
  ReadOnlyStream stream(fd, length, name);
  return Read(stream, name);
}

MusicTags ReadMusicBytes(std::string_view bytes, std::string_view name) {
  ReadOnlyStream stream(bytes, name);
  return Read(stream, name);
}

}  // namespace songbin::companion
