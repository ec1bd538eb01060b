// Whole-file work's calls of a POSIX system, each one system call (retried when a signal cut it
// short).
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>

#include "storage/whole_files.h"

namespace songbin {

namespace {

// Null stands for the real files, so nothing needs installing before the first use.
std::atomic<WholeFiles*> installed{nullptr};

int OpenRetrying(const char* path, int flags, mode_t mode = 0) {
  int fd;
  do {
    fd = ::open(path, flags, mode);
  } while (fd < 0 && errno == EINTR);
  return fd;
}

// Fits only calls that return 0 on success. It must take the call's result directly, before
// another call can change errno.
int Result(int returned) {
  return returned == 0 ? 0 : errno;
}

// A read or a write, made again while a signal cuts it short; how many bytes went in `count`.
template <class Call>
int Counted(Call&& call, std::size_t& count) {
  // A short count is a success and is handed back as it is, so the caller must loop to move the
  // rest. On failure `count` is left untouched.
  for (;;) {
    const ssize_t n = call();
    if (n >= 0) {
      count = static_cast<std::size_t>(n);
      return 0;
    }
    if (errno != EINTR) return errno;
  }
}

class PosixWholeFile final : public WholeFile {
 public:
  // `owned` decides whether the destructor closes the descriptor; standard input is wrapped with
  // false and stays open. Copying is deleted because two owners would close one descriptor twice.
  PosixWholeFile(int fd, bool owned) : fd_(fd), owned_(owned) {}
  ~PosixWholeFile() override {
    if (owned_) ::close(fd_);
  }
  PosixWholeFile(const PosixWholeFile&) = delete;
  PosixWholeFile& operator=(const PosixWholeFile&) = delete;

  int Facts(FileFacts& facts) override {
    struct stat st {};
    if (::fstat(fd_, &st) != 0) return errno;
    facts.regular = S_ISREG(st.st_mode);
    facts.directory = S_ISDIR(st.st_mode);
    facts.pipe = S_ISFIFO(st.st_mode) || S_ISSOCK(st.st_mode);
    // Drops the file type and keeps the permission, set-ID and sticky bits: 0100644 becomes 0644.
    facts.mode = st.st_mode & 07777;
    facts.owner = st.st_uid;
    facts.group = st.st_gid;
    facts.size = static_cast<std::int64_t>(st.st_size);
    facts.links = static_cast<std::uint64_t>(st.st_nlink);
    return 0;
  }
  int Read(char* into, std::size_t size, std::size_t& got) override {
    return Counted([&] { return ::read(fd_, into, size); }, got);
  }
  // lseek returns the new position, so 0 is the success here; a pipe fails with ESPIPE.
  int Rewind() override { return ::lseek(fd_, 0, SEEK_SET) == 0 ? 0 : errno; }
  int Write(const char* bytes, std::size_t size, std::size_t& put) override {
    return Counted([&] { return ::write(fd_, bytes, size); }, put);
  }
  int Sync() override { return Result(::fsync(fd_)); }
  int GiveTo(uid_t owner, gid_t group) override { return Result(::fchown(fd_, owner, group)); }
  int SetMode(mode_t mode) override { return Result(::fchmod(fd_, mode)); }
  // The current flags are read first so that only O_NONBLOCK is cleared and the others, such as
  // O_APPEND, survive.
  void StopNonBlocking() override { ::fcntl(fd_, F_SETFL, ::fcntl(fd_, F_GETFL) & ~O_NONBLOCK); }
  int TryLock(LockByte byte, LockMode mode) override { return TryLockDescriptor(fd_, byte, mode); }
  std::string LockHeldAgainst(LockByte byte, LockMode mode) override {
    return songbin::LockHeldAgainst(fd_, byte, mode);
  }
  int AtPath(const std::string& path) override { return SameFileAtPath(fd_, path); }
  // Through the descriptor itself where the kernel allows it, else through its /proc entry.
  int LinkAs(const std::string& path) override {
    // Any failure here leads to the second way, whose errno is the one returned, so a taken name
    // still comes back as EEXIST. The /proc entry is a symbolic link: without AT_SYMLINK_FOLLOW
    // the call would try to link that entry and not the open file.
    if (::linkat(fd_, "", AT_FDCWD, path.c_str(), AT_EMPTY_PATH) == 0) return 0;
    const std::string self = "/proc/self/fd/" + std::to_string(fd_);
    return Result(::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, path.c_str(), AT_SYMLINK_FOLLOW));
  }

 private:
  int fd_;
  bool owned_;
};

class RealWholeFiles final : public WholeFiles {
 public:
  Opened Open(const std::string& path, Opening how, mode_t mode) override {
    // O_NONBLOCK keeps the opening of a FIFO for reading from hanging until a writer comes. It
    // stays set on the descriptor until StopNonBlocking clears it.
    constexpr int kWithoutWaiting = O_CLOEXEC | O_NOCTTY | O_NONBLOCK;
    int flags = 0;
    switch (how) {
      case Opening::kRead:
        flags = O_RDONLY | kWithoutWaiting;
        break;
      case Opening::kReadItself:
        flags = O_RDONLY | O_NOFOLLOW | kWithoutWaiting;
        break;
      case Opening::kReadWrite:
        flags = O_RDWR | O_NOFOLLOW | kWithoutWaiting;
        break;
      case Opening::kCreate:
        // O_CREAT with O_EXCL also refuses a symbolic link at the path, so O_NOFOLLOW is not
        // needed.
        flags = O_RDWR | O_CREAT | O_EXCL | kWithoutWaiting;
        break;
      case Opening::kUnnamedIn:
        // O_EXCL is left out on purpose: with O_TMPFILE it would forbid giving the file a name
        // later, and LinkAs would fail. The caller's `mode` is replaced by 0600 here.
        flags = O_TMPFILE | O_RDWR | O_CLOEXEC;
        mode = 0600;
        break;
      case Opening::kNewPrivate:
        flags = O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC;
        mode = 0600;
        break;
    }
    const int fd = OpenRetrying(path.c_str(), flags, mode);
    if (fd < 0) return {nullptr, errno};
    return {std::make_unique<PosixWholeFile>(fd, true), 0};
  }
  std::unique_ptr<WholeFile> StandardInput() override {
    return std::make_unique<PosixWholeFile>(STDIN_FILENO, false);
  }
  int Rename(const std::string& from, const std::string& to) override {
    return Result(::rename(from.c_str(), to.c_str()));
  }
  int Remove(const std::string& path) override { return Result(::unlink(path.c_str())); }
  // Names are appended, so whatever the caller's vector already held stays in front of them.
  int List(const std::string& dir, std::vector<std::string>& names) override {
    DIR* listing = ::opendir(dir.c_str());
    if (listing == nullptr) return errno;
    while (const dirent* entry = ::readdir(listing)) names.emplace_back(entry->d_name);
    ::closedir(listing);
    return 0;
  }
  int LookAtLink(const std::string& path, LinkLook& look) override {
    return songbin::LookAtLink(path, look);
  }
  int SyncDirectory(const std::string& dir) override {
    const int fd = OpenRetrying(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return errno;
    // The result is kept before the descriptor is closed, since close may change errno.
    const int err = Result(::fsync(fd));
    ::close(fd);
    return err;
  }
  mode_t NewFileMode() override {
    // The umask can be read this way only by setting it, so it is set to 0 and put back at once. A
    // mask of 022 gives 0644.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
  }
};

}  // namespace

WholeFiles& PosixWholeFiles() {
  // Built at the first call and kept until the process ends, so the reference can be held.
  static RealWholeFiles files;
  return files;
}

WholeFiles& InstalledWholeFiles() {
  WholeFiles* files = installed.load();
  return files != nullptr ? *files : PosixWholeFiles();
}

WholeFiles* InstallWholeFiles(WholeFiles* files) {
  // The caller keeps ownership of both objects. Passing the returned pointer back in restores the
  // earlier state, null included.
  return installed.exchange(files);
}

}  // namespace songbin
