// Record files on a POSIX file system. Every write goes straight to the file with pwrite, so a
// record that was written is in the file even if the program stops a moment later; reads come
// through a read-ahead buffer that every write keeps up to date. A file that was written is flushed
// to stable storage when it is closed.
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <mutex>
#include <vector>

#include "storage/error.h"
#include "storage/files.h"
#include "storage/links.h"
#include "storage/read_ahead_file.h"
#include "system/posix.h"

namespace songbin {

namespace {

[[noreturn]] void Fail(int err, const char* doing, const std::string& path) {
  throw SystemError(ErrorCodeFromErrno(err), std::string(doing) + " " + path + FailureCause(err));
}

// File systems whose device and inode numbers do not tell a file from one that replaced it on
// another computer: FUSE (sshfs among them), NFS, SMB and CIFS, Ceph, AFS, Coda, 9P, GFS2, Lustre.
bool IdentityWeakOn(int fd) {
  struct statfs fs {};
  if (fstatfs(fd, &fs) != 0) return false;
  switch (static_cast<unsigned long>(fs.f_type)) {
    case 0x65735546:  // FUSE
    case 0x6969:      // NFS
    case 0x517B:      // SMB
    case 0xFE534D42:  // SMB2
    case 0xFF534D42:  // CIFS
    case 0x00C36400:  // Ceph
    case 0x5346414F:  // AFS
    case 0x73757245:  // Coda
    case 0x01021997:  // 9P
    case 0x01161970:  // GFS2
    case 0x0BD00BD0:  // Lustre
      return true;
    default:
      return false;
  }
}

// Going past the file-size limit raises SIGXFSZ, which would end the program on the spot. With
// it ignored, the write fails with EFBIG instead and becomes a "Disk full" like any other.
void IgnoreFileSizeSignal() {
  static std::once_flag once;
  std::call_once(once, [] {
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    sigaction(SIGXFSZ, &ignore, nullptr);
  });
}

struct Written {
  std::size_t done;  // how much of the data is in the file
  int err;           // 0 when all of it is
};

// Writes as much of `data` at `offset` as the file takes.
Written WriteAll(int fd, std::int64_t offset, std::span<const std::uint8_t> data) {
  std::size_t done = 0;
  while (done < data.size()) {
    const ssize_t n = pwrite(fd, data.data() + done, data.size() - done,
                             static_cast<off_t>(offset + static_cast<std::int64_t>(done)));
    if (n > 0) {
      done += static_cast<std::size_t>(n);
    } else if (n == 0 || errno != EINTR) {
      // A write that makes no progress has found no room.
      return {done, n < 0 ? errno : ENOSPC};
    }
  }
  return {done, 0};
}

class PosixRecordFile final : public RecordFile {
 public:
  // `notWritable`: the errno that refused the file for writing, when it is open for reading only.
  PosixRecordFile(int fd, std::string path, int notWritable)
      : fd_(fd),
        path_(std::move(path)),
        notWritable_(notWritable),
        identityWeak_(IdentityWeakOn(fd)) {}
  PosixRecordFile(const PosixRecordFile&) = delete;
  PosixRecordFile& operator=(const PosixRecordFile&) = delete;

  // A file dropped without Close (a failure is on its way out) is still flushed and closed; its
  // errors have no one left to tell.
  ~PosixRecordFile() override {
    if (fd_ < 0) return;
    if (written_) fdatasync(fd_);
    ::close(fd_);
  }

  std::int64_t Length() override { return Stamp().length; }

  // Where the file system may answer from what it saw earlier (FUSE, network file systems), it
  // is made to ask the file's own side again.
  FileStamp Stamp() override {
    if (identityWeak_) {
      struct statx st {};
      if (statx(fd_, "", AT_EMPTY_PATH | AT_STATX_FORCE_SYNC, STATX_SIZE | STATX_CTIME, &st) != 0)
        Fail(errno, "finding the length of", path_);
      return {static_cast<std::int64_t>(st.stx_size),
              static_cast<std::int64_t>(st.stx_ctime.tv_sec) * 1000000000 + st.stx_ctime.tv_nsec};
    }
    struct stat st {};
    if (fstat(fd_, &st) != 0) Fail(errno, "finding the length of", path_);
    return {static_cast<std::int64_t>(st.st_size),
            static_cast<std::int64_t>(st.st_ctim.tv_sec) * 1000000000 + st.st_ctim.tv_nsec};
  }

  std::size_t ReadAt(std::int64_t offset, std::span<std::uint8_t> out) override {
    if (offset < 0) throw SystemError(codes::kBadRecordNumber, "reading " + path_);
    std::size_t done = 0;
    while (done < out.size()) {
      const ssize_t n = pread(fd_, out.data() + done, out.size() - done,
                              static_cast<off_t>(offset + static_cast<std::int64_t>(done)));
      if (n < 0) {
        if (errno == EINTR) continue;
        Fail(errno, "reading", path_);
      }
      if (n == 0) break;
      done += static_cast<std::size_t>(n);
    }
    return done;
  }

  void WriteAt(std::int64_t offset, std::span<const std::uint8_t> data) override {
    if (offset < 0) throw SystemError(codes::kBadRecordNumber, "writing " + path_);
    if (notWritable_ != 0) Fail(notWritable_, "writing", path_);
    const std::int64_t oldLength = Length();
    // The bytes this write replaces, to put back should it fail part-way.
    std::vector<std::uint8_t> replaced(static_cast<std::size_t>(
        std::clamp<std::int64_t>(oldLength - offset, 0, static_cast<std::int64_t>(data.size()))));
    if (!replaced.empty() && ReadAt(offset, replaced) != replaced.size())
      replaced.clear();  // the file shrank behind the program's back: nothing to put back
    written_ = true;
    const Written written = WriteAll(fd_, offset, data);
    if (written.err == 0) return;
    PutBack(offset, std::span(replaced).first(std::min(written.done, replaced.size())));
    if (offset + static_cast<std::int64_t>(data.size()) > oldLength) CutBack(oldLength);
    Fail(written.err, "writing", path_);
  }

  LockResult TryLock(LockByte byte, LockMode mode) override {
    const int err = TryLockDescriptor(fd_, byte, mode);
    if (err == 0) return LockResult::kTaken;
    if (err == EAGAIN) return LockResult::kHeld;
    if (err == ENOLCK) return LockResult::kUnsupported;
    // The store lock on a file opened for reading only: the store's write is what fails.
    if (err == EBADF && notWritable_ != 0) Fail(notWritable_, "writing", path_);
    Fail(err, "locking", path_);
  }

  void Unlock(LockByte byte) override { UnlockDescriptor(fd_, byte); }

  bool AtItsPath() override {
    const int same = SameFileAtPath(fd_, path_);
    if (same < 0) Fail(-same, "looking at", path_);
    return same == 1;
  }

  bool IdentityWeak() override { return identityWeak_; }

  void Close() override {
    if (fd_ < 0) return;
    const int fd = fd_;
    fd_ = -1;
    int err = 0;
    // Devices that cannot be synchronised (EINVAL, EROFS) have nothing to flush.
    if (written_ && fdatasync(fd) != 0 && errno != EINVAL && errno != EROFS) err = errno;
    if (::close(fd) != 0 && err == 0 && errno != EINTR) err = errno;
    if (err != 0) Fail(err, "closing", path_);
  }

 private:
  // Writes back the bytes a failed write had already replaced, so a record overwritten in place
  // is either wholly new or wholly old.
  void PutBack(std::int64_t offset, std::span<const std::uint8_t> old) {
    const int saved = errno;
    WriteAll(fd_, offset, old);
    errno = saved;
  }

  // Puts the file back to its length before a write that failed part-way past the end, so it
  // holds whole records only.
  void CutBack(std::int64_t length) {
    const int saved = errno;
    while (ftruncate(fd_, static_cast<off_t>(length)) != 0 && errno == EINTR) {
    }
    errno = saved;
  }

  int fd_;
  std::string path_;
  int notWritable_;
  bool identityWeak_;
  bool written_ = false;
};

int OpenRetrying(const std::string& path, int flags) {
  int fd;
  do {
    fd = ::open(path.c_str(), flags, 0666);
  } while (fd < 0 && errno == EINTR);
  return fd;
}

// Opens `path` through the symbolic links the rule follows (storage/links.h), and the name they
// end at without following another: a link put at that name between the look and the open is
// looked at in its turn.
int OpenThroughLinks(const std::string& path, int flags) {
  for (int tries = 0;; ++tries) {
    const int fd = OpenRetrying(FollowLinks(path, "opening"), flags | O_NOFOLLOW);
    if (fd >= 0 || errno != ELOOP || tries == 2) return fd;
  }
}

bool NotWritable(int err) {
  return err == EACCES || err == EPERM || err == EROFS;
}

// The nth name tried for a kept file: `path` itself, then path-2, path-3 ... (before the
// extension of the file's own name).
std::string Numbered(const std::string& path, int n) {
  if (n == 1) return path;
  const std::size_t slash = path.rfind('/');
  const std::size_t dot = path.rfind('.');
  const std::size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
  if (dot == std::string::npos || dot <= nameStart) return path + "-" + std::to_string(n);
  return path.substr(0, dot) + "-" + std::to_string(n) + path.substr(dot);
}

constexpr int kKeptNames = 100;

// A new file of `bytes` at the first free name from `path`, private to the user, never through a
// link; 0 with its name in `written`, or the errno that stopped it.
int WriteNewFile(const std::string& path, std::string_view bytes, std::string& written) {
  for (int n = 1; n <= kKeptNames; ++n) {
    const std::string name = Numbered(path, n);
    int fd;
    do {
      fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY,
                  0600);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) {
      if (errno == EEXIST) continue;
      return errno;
    }
    int err = WriteAll(fd, 0,
                       std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()))
                  .err;
    if (err == 0 && fsync(fd) != 0) err = errno;
    if (::close(fd) != 0 && err == 0 && errno != EINTR) err = errno;
    if (err == 0) {
      written = name;
      return 0;
    }
    ::unlink(name.c_str());
    return err;
  }
  return EEXIST;
}

class PosixFileSystem final : public FileSystem {
 public:
  std::unique_ptr<RecordFile> OpenRecordFile(const std::string& path, FileAccess access,
                                             Missing missing) override {
    IgnoreFileSizeSignal();
    // An empty name, or one with a NUL byte (which would open some other, shorter name), is not
    // a name the file system can take.
    if (path.empty() || path.find('\0') != std::string::npos)
      throw SystemError(codes::kBadFileName, "opening \"" + path + "\"");
    // Not blocking: a named pipe answers at once instead of waiting for a writer.
    constexpr int kFlags = O_CLOEXEC | O_NOCTTY | O_NONBLOCK;
    int notWritable = 0;
    int fd = OpenThroughLinks(path, O_RDWR | (missing == Missing::kCreate ? O_CREAT : 0) | kFlags);
    if (fd < 0 && access == FileAccess::kReadIfNotWritable && NotWritable(errno)) {
      const int err = errno;
      fd = OpenThroughLinks(path, O_RDONLY | kFlags);
      notWritable = fd >= 0 ? err : 0;
      if (fd < 0) errno = err;  // the file that may not be written is the failure to report
    }
    if (fd < 0) Fail(errno, "opening", path);
    struct stat st {};
    if (fstat(fd, &st) != 0) {
      const int err = errno;
      ::close(fd);
      Fail(err, "opening", path);
    }
    // A directory, a device (/dev/null would swallow every record), a named pipe or a socket
    // cannot hold records: refused before any work is done on it.
    if (!S_ISREG(st.st_mode)) {
      ::close(fd);
      throw SystemError(
          codes::kPathFileAccess,
          "opening " + path +
              (S_ISDIR(st.st_mode) ? ", which is a directory" : ", which is not a regular file"));
    }
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return MakeReadAheadFile(std::make_unique<PosixRecordFile>(fd, path, notWritable));
  }

  std::string KeepFile(const std::string& path, std::string_view bytes) override {
    IgnoreFileSizeSignal();
    std::string written;
    const int err = WriteNewFile(path, bytes, written);
    if (err == 0) return written;
    const std::size_t slash = path.rfind('/');
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    const char* home = std::getenv("HOME");
    const char* temporary = std::getenv("TMPDIR");
    for (const char* dir : {home, temporary, "/tmp"})
      if (dir != nullptr && *dir != '\0' &&
          WriteNewFile(std::string(dir) + "/" + name, bytes, written) == 0)
        return written;
    Fail(err, "writing", path);
  }
};

}  // namespace

std::unique_ptr<FileSystem> MakePosixFileSystem() {
  return std::make_unique<PosixFileSystem>();
}

}  // namespace songbin
