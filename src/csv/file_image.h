#pragma once
// Whole files in and out: a file read in one piece, and a file replaced in one piece, written
// beside itself and renamed over the old one once it is on the disk, so that a crash or a full
// disk leaves the old file whole. Failures throw SystemError, as every file failure does.
#include <sys/types.h>

#include <string>
#include <string_view>

namespace songbin::csv {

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

// Writes `bytes` to a new file in the same directory (beside the file a symbolic link names),
// flushes it to the disk, gives it the permissions and, where it may, the owner of `old` (or the
// permissions a new file gets), renames it over the old one and flushes the directory. On any
// failure the new file is removed and the old one is as it was. An old file that may not be
// written is not replaced either.
void ReplaceFile(const std::string& path, std::string_view bytes, const FileImage& old);

}  // namespace songbin::csv
