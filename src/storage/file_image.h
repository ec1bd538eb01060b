#pragma once
// Whole files in and out. A file the command reads (the CSV file) is read in one piece. A file the
// command writes (the data file, an export's output) is held for the whole of the work: opened
// through its symbolic links (those storage/links.h follows), locked against the program and
// other commands (storage/file_lock.h), read, and replaced in one piece by a new file made beside
// it, which is named only once it is whole on the disk and then renamed over the old one. A crash,
// a kill or a full disk leaves the old file whole and nothing else behind. Failures throw
// SystemError, as every file failure does, or std::runtime_error with the whole message for what
// the command refuses to do. Every call of the system goes through the installed WholeFiles
// (storage/whole_files.h).
#include <sys/types.h>

#include <memory>
#include <string>
#include <string_view>

#include "storage/whole_files.h"

namespace songbin {

struct FileImage {
  bool existed = false;
  std::string bytes;
  mode_t mode = 0;  // the permission bits and owner of the file that existed
  uid_t owner = 0;
  gid_t group = 0;
};

// What may be read: regular files only (a data file), or pipes too (a CSV file, "-" being
// standard input).
enum class Readable { kRegularFiles, kPipesToo };

// The file at `path`, or an image that did not exist when there is none. Anything else than what
// `readable` allows is refused.
FileImage ReadWholeFile(const std::string& path, Readable readable = Readable::kRegularFiles);

// A file held by the command. For reading, it is read under the store lock (so no store of the
// program is half seen) and let go. For replacing, it is opened for writing (created when
// missing), and the use lock is held exclusively until the object goes: the program has the file
// open in no window meanwhile, and no other command writes it. A file created here and never
// replaced is removed again.
class HeldFile {
 public:
  enum class Purpose { kReading, kReplacing };
  // Waits up to waitSeconds for the lock; then refuses, saying which file is in use and who holds
  // it. A file with other hard links, which a replacement would part from it, is refused too. On
  // a file system without working locks, a file is read all the same, but replaced only
  // `withoutLocks` (the user's --no-lock): otherwise the command refuses, saying why.
  HeldFile(const std::string& path, Purpose purpose, double waitSeconds = 0,
           bool withoutLocks = false);
  ~HeldFile();
  HeldFile(const HeldFile&) = delete;
  HeldFile& operator=(const HeldFile&) = delete;

  // The file as it was when held; for replacing, read when first asked for.
  const FileImage& Image();
  // The bytes of Image(), handed over (Image() holds none after): the work takes the image
  // without a copy of it.
  std::string TakeBytes();
  // Replaces the file with `bytes`, keeping its owner, group and mode (a new file gets the mode
  // new files get). Where the owner or group cannot be kept, nothing is written and the command
  // is refused. On any failure the old file is as it was.
  void Replace(std::string_view bytes);

 private:
  void Open(Purpose purpose, double waitSeconds, bool withoutLocks);
  void Read();
  void LetGo() noexcept;

  std::string path_;    // as given
  std::string target_;  // the file itself, its symbolic links followed
  std::unique_ptr<WholeFile> file_;
  bool created_ = false;
  bool read_ = false;
  bool replaced_ = false;
  bool withoutLocks_ = false;
  FileImage image_;
};

}  // namespace songbin
