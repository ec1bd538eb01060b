#pragma once
// The system's files as whole-file work uses them (storage/file_image.h: a file read in one piece,
// or held and replaced in one piece by a new file renamed over it): each call the work makes of the
// system, behind one interface, so that a test can fail any of them as it fails the record files'
// (system/scripted/faulty_whole_files.h). The calls are the system's own, one for one: each gives
// 0 or the errno of its failure, and the work decides what a failure means (a missing file to be
// made, a name taken, a lock another holds). The real ones are storage/whole_files_posix.cpp.
#include <sys/types.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "storage/file_lock.h"
#include "storage/links.h"

namespace songbin {

// What fstat says of an open file.
struct FileFacts {
  bool regular = false;
  bool directory = false;
  bool pipe = false;  // a pipe or a socket
  mode_t mode = 0;    // the permission bits
  uid_t owner = 0;
  gid_t group = 0;
  std::int64_t size = 0;
  std::uint64_t links = 0;
};

// An open file. It is closed when the object goes (standard input excepted).
class WholeFile {
 public:
  virtual ~WholeFile() = default;
  virtual int Facts(FileFacts& facts) = 0;
  // One read of up to `size` bytes from where the file stands; `got` 0 at the end.
  virtual int Read(char* into, std::size_t size, std::size_t& got) = 0;
  // Back to the start.
  virtual int Rewind() = 0;
  // One write of up to `size` bytes; `put` how many went.
  virtual int Write(const char* bytes, std::size_t size, std::size_t& put) = 0;
  // The file's data on stable storage.
  virtual int Sync() = 0;
  virtual int GiveTo(uid_t owner, gid_t group) = 0;
  virtual int SetMode(mode_t mode) = 0;
  // Reads and writes wait from now on (it was opened without waiting).
  virtual void StopNonBlocking() = 0;
  // storage/file_lock.h's calls on this file: 0, EAGAIN or an errno; "none", "shared" or
  // "exclusive"; 1, 0 or -errno.
  virtual int TryLock(LockByte byte, LockMode mode) = 0;
  virtual std::string LockHeldAgainst(LockByte byte, LockMode mode) = 0;
  virtual int AtPath(const std::string& path) = 0;
  // Gives a file opened without a name (Opening::kUnnamedIn) the name `path`; EEXIST when the
  // name is taken.
  virtual int LinkAs(const std::string& path) = 0;
};

enum class Opening {
  kRead,        // for reading, without waiting and without becoming the controlling terminal
  kReadItself,  // the same, not through a symbolic link at `path` (ELOOP when there is one)
  kReadWrite,   // the same as kReadItself, for reading and writing
  kCreate,      // the same as kReadWrite, made new with `mode` (EEXIST when it is there)
  kUnnamedIn,   // a new file with no name in the directory `path`, mode 0600 (O_TMPFILE)
  kNewPrivate,  // a new file at `path`, mode 0600 (EEXIST when it is there)
};

struct Opened {
  std::unique_ptr<WholeFile> file;  // none when it failed
  int err = 0;
};

class WholeFiles {
 public:
  virtual ~WholeFiles() = default;
  virtual Opened Open(const std::string& path, Opening how, mode_t mode = 0) = 0;
  // The process's standard input, as a file (left open when the object goes).
  virtual std::unique_ptr<WholeFile> StandardInput() = 0;
  virtual int Rename(const std::string& from, const std::string& to) = 0;
  virtual int Remove(const std::string& path) = 0;
  // The names in `dir` ("." and ".." among them).
  virtual int List(const std::string& dir, std::vector<std::string>& names) = 0;
  // The symbolic link at `path`, its text and the owners that decide whether it is followed
  // (storage/links.h's LookAtLink); EINVAL when it is no link.
  virtual int LookAtLink(const std::string& path, LinkLook& look) = 0;
  // The directory's entries (a rename in it) on stable storage.
  virtual int SyncDirectory(const std::string& dir) = 0;
  // The mode a new file gets: 0666 without the process's umask.
  virtual mode_t NewFileMode() = 0;
};

// The files whole-file work uses: the real ones, unless a test installed others.
WholeFiles& InstalledWholeFiles();
// Installs `files` (nullptr: the real ones); returns what was installed before.
WholeFiles* InstallWholeFiles(WholeFiles* files);
// The real files.
WholeFiles& PosixWholeFiles();

}  // namespace songbin
