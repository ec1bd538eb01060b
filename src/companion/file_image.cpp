// Whole files in and out, the old one kept whole until the new one is on the disk.
#include "companion/file_image.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <climits>
#include <filesystem>
#include <random>
#include <stdexcept>
#include <thread>
#include <utility>

#include "storage/error.h"
#include "storage/file_lock.h"

namespace songbin::companion {

namespace {

namespace fs = std::filesystem;

// The names of the command's temporary files: short, whatever the length of the file's own name,
// so that a name of up to 255 bytes can be replaced.
constexpr std::string_view kTempPrefix = ".songbin-csv-";
constexpr int kLinkLimit = 40;

[[noreturn]] void Fail(int err, const std::string& doing) {
  throw SystemError(ErrorCodeFromErrno(err), doing);
}

int OpenRetrying(const char* path, int flags, mode_t mode = 0) {
  int fd;
  do {
    fd = ::open(path, flags, mode);
  } while (fd < 0 && errno == EINTR);
  return fd;
}

// Closes a descriptor, and removes the file it was named as, unless the work got through.
struct NewFile {
  int fd = -1;
  std::string path;
  bool kept = false;
  ~NewFile() {
    if (fd >= 0) ::close(fd);
    if (!kept && !path.empty()) ::unlink(path.c_str());
  }
};

void WriteAll(int fd, std::string_view bytes, const std::string& path) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n > 0) {
      done += static_cast<std::size_t>(n);
    } else if (n < 0 && errno == EINTR) {
      continue;
    } else {
      Fail(n < 0 ? errno : ENOSPC, "writing " + path);
    }
  }
}

mode_t NewFileMode() {
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

// Reads what is left of `fd` into `bytes`, from where it stands: into the room reserved for it
// first (a file's whole length is read into its image without a copy), then growing.
void ReadRest(int fd, std::string& bytes, const std::string& path) {
  std::size_t done = bytes.size();
  while (true) {
    if (done == bytes.size()) bytes.resize(std::max(bytes.capacity(), done + 65536));
    const ssize_t n = ::read(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) Fail(errno, "reading " + path);
    if (n == 0) break;
    done += static_cast<std::size_t>(n);
  }
  bytes.resize(done);
}

// What a file system without working locks is refused with.
std::string NoLocks(const std::string& path) {
  return path +
         "'s file system does not lock files, so it cannot be shared safely: nothing written "
         "(--no-lock writes it all the same, for a file no other program uses meanwhile)";
}

// Waits for a lock on `fd` for up to `seconds`; false when another still holds it then. A file
// system without working locks is refused, unless `withoutLocks`: then there is nothing to hold.
bool WaitForLock(int fd, LockByte byte, LockMode mode, double seconds, const std::string& path,
                 bool withoutLocks = false) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  for (;;) {
    const int err = TryLockDescriptor(fd, byte, mode);
    if (err == 0) return true;
    if (err == ENOLCK) {
      if (withoutLocks) return true;
      throw std::runtime_error(NoLocks(path));
    }
    if (err != EAGAIN) Fail(err, "locking " + path);
    if (std::chrono::steady_clock::now() >= until) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(25));
  }
}

std::string InUse(const std::string& path, int fd) {
  const bool program = LockHeldAgainst(fd, LockByte::kUse, LockMode::kExclusive) == "shared";
  return path +
         " is in use: " + (program ? "SONGBIN has it open" : "another songbin-csv is writing it") +
         " (--wait SECONDS waits for it)";
}

// Removes the temporary files of commands that were killed before they were done: a live one's is
// locked by it.
void SweepStaleTemps(const fs::path& dir) {
  DIR* listing = ::opendir(dir.c_str());
  if (listing == nullptr) return;
  while (const dirent* entry = ::readdir(listing)) {
    const std::string_view name = entry->d_name;
    if (name.substr(0, kTempPrefix.size()) != kTempPrefix) continue;
    const std::string path = (dir / name).string();
    const int fd = OpenRetrying(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) continue;
    struct stat st {};
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) &&
        TryLockDescriptor(fd, LockByte::kUse, LockMode::kShared) == 0 &&
        SameFileAtPath(fd, path) == 1)
      ::unlink(path.c_str());
    ::close(fd);
  }
  ::closedir(listing);
}

std::string TempName(const fs::path& dir) {
  static std::mt19937_64 random{std::random_device{}() ^ static_cast<unsigned>(::getpid())};
  static constexpr char kDigits[] = "0123456789abcdefghijklmnopqrstuvwxyz";
  std::string name(kTempPrefix);
  for (int i = 0; i < 12; ++i) name += kDigits[random() % 36];
  return (dir / name).string();
}

// Locks a new temporary file, so that no sweep takes it; where there are no locks (and the user
// said to go on without them), it stands unlocked.
bool LockTemp(int fd, bool withoutLocks) {
  const int err = TryLockDescriptor(fd, LockByte::kUse, LockMode::kExclusive);
  return err == 0 || (err == ENOLCK && withoutLocks);
}

// A new file in `dir`, locked by this command, with no name until NameTemp gives it one: killed
// before then, it leaves nothing. Where the file system has no unnamed files, it is named at once.
void MakeTemp(NewFile& file, const fs::path& dir, const std::string& path, bool withoutLocks) {
  file.fd = OpenRetrying(dir.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
  if (file.fd >= 0) {
    if (!LockTemp(file.fd, withoutLocks)) Fail(ENOLCK, "writing " + path);
    return;
  }
  if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL) Fail(errno, "writing " + path);
  for (;;) {
    std::string name = TempName(dir);
    file.fd = OpenRetrying(name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (file.fd < 0) {
      if (errno == EEXIST) continue;
      Fail(errno, "writing " + path);
    }
    file.path = std::move(name);
    // A sweep that came between the making and the lock took it: make another.
    const int err = TryLockDescriptor(file.fd, LockByte::kUse, LockMode::kExclusive);
    if (err == ENOLCK && !withoutLocks) Fail(ENOLCK, "writing " + path);
    if ((err == 0 || err == ENOLCK) && SameFileAtPath(file.fd, file.path) == 1) return;
    ::close(file.fd);
    file.fd = -1;
    file.path.clear();
  }
}

// Gives an unnamed file a temporary name beside its target, for the rename over it.
void NameTemp(NewFile& file, const fs::path& dir, const std::string& path) {
  if (!file.path.empty()) return;
  const std::string self = "/proc/self/fd/" + std::to_string(file.fd);
  for (;;) {
    std::string name = TempName(dir);
    if (::linkat(file.fd, "", AT_FDCWD, name.c_str(), AT_EMPTY_PATH) == 0 ||
        ::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0) {
      file.path = std::move(name);
      return;
    }
    if (errno != EEXIST) Fail(errno, "writing " + path);
  }
}

}  // namespace

std::string LinkTarget(const std::string& path) {
  fs::path at = path;
  for (int hops = 0; hops < kLinkLimit; ++hops) {
    struct stat st {};
    if (::lstat(at.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return at.string();
    std::string to(PATH_MAX, '\0');
    const ssize_t n = ::readlink(at.c_str(), to.data(), to.size());
    if (n < 0) return at.string();
    to.resize(static_cast<std::size_t>(n));
    const fs::path next = to;
    at = next.is_absolute() ? next : at.parent_path() / next;
  }
  Fail(ELOOP, "opening " + path);
}

// Opened without waiting (a pipe with no writer would hold the command up), then read waiting.
FileImage ReadWholeFile(const std::string& path, Readable readable) {
  FileImage image;
  if (path.empty() || path.find('\0') != std::string::npos)
    throw SystemError(codes::kBadFileName, "opening \"" + path + "\"");
  const bool standardInput = readable == Readable::kPipesToo && path == "-";
  const int fd = standardInput
                     ? STDIN_FILENO
                     : OpenRetrying(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  if (fd < 0) {
    if (errno == ENOENT) return image;
    Fail(errno, "opening " + path);
  }
  NewFile guard{standardInput ? -1 : fd, {}, true};
  struct stat st {};
  if (::fstat(fd, &st) != 0) Fail(errno, "opening " + path);
  const bool pipe = S_ISFIFO(st.st_mode) || S_ISSOCK(st.st_mode);
  if (!S_ISREG(st.st_mode) && !(pipe && readable == Readable::kPipesToo))
    Fail(S_ISDIR(st.st_mode) ? EISDIR : ESPIPE, "opening " + path);
  if (!standardInput) ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  image.existed = true;
  image.mode = st.st_mode & 07777;
  image.owner = st.st_uid;
  image.group = st.st_gid;
  // One byte more than the length, so that the read that finds the end needs no more room.
  image.bytes.reserve(static_cast<std::size_t>(st.st_size) + 1);
  ReadRest(fd, image.bytes, path);
  return image;
}

HeldFile::HeldFile(const std::string& path, Purpose purpose, double waitSeconds, bool withoutLocks)
    : path_(path), withoutLocks_(withoutLocks) {
  if (path.empty() || path.find('\0') != std::string::npos)
    throw SystemError(codes::kBadFileName, "opening \"" + path + "\"");
  target_ = LinkTarget(path);
  Open(purpose, waitSeconds, withoutLocks);
  if (purpose == Purpose::kReading && fd_ >= 0) {
    // A copy is read without locks where there are none: it changes no one's file.
    if (!WaitForLock(fd_, LockByte::kStore, LockMode::kShared, std::max(waitSeconds, 10.0), path_,
                     true))
      throw std::runtime_error(InUse(path_, fd_));
    Read();
    ::close(fd_);
    fd_ = -1;
  }
}

// Opens the file, and for replacing takes the use lock; a file replaced by another while the lock
// was awaited is let go for the one that now has its name.
void HeldFile::Open(Purpose purpose, double waitSeconds, bool withoutLocks) {
  const bool replacing = purpose == Purpose::kReplacing;
  constexpr int kFlags = O_CLOEXEC | O_NOCTTY | O_NONBLOCK;
  const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(waitSeconds);
  for (;;) {
    created_ = false;
    fd_ = OpenRetrying(target_.c_str(), (replacing ? O_RDWR : O_RDONLY) | kFlags);
    if (fd_ < 0 && errno == ENOENT && replacing) {
      fd_ = OpenRetrying(target_.c_str(), O_RDWR | O_CREAT | O_EXCL | kFlags, NewFileMode());
      created_ = fd_ >= 0;
      if (fd_ < 0 && errno == EEXIST) continue;
    }
    if (fd_ < 0) {
      if (errno == ENOENT) return;  // nothing to read
      Fail(errno, (replacing ? "writing " : "opening ") + path_);
    }
    struct stat st {};
    if (::fstat(fd_, &st) != 0) Fail(errno, "opening " + path_);
    if (!S_ISREG(st.st_mode)) Fail(S_ISDIR(st.st_mode) ? EISDIR : ESPIPE, "opening " + path_);
    ::fcntl(fd_, F_SETFL, ::fcntl(fd_, F_GETFL) & ~O_NONBLOCK);
    image_.existed = !created_;
    image_.mode = st.st_mode & 07777;
    image_.owner = st.st_uid;
    image_.group = st.st_gid;
    if (!replacing) return;
    if (st.st_nlink > 1)
      throw std::runtime_error(path_ + " has " + std::to_string(st.st_nlink - 1) +
                               " other hard link" + (st.st_nlink > 2 ? "s" : "") +
                               ", which replacing it would break");
    const double left =
        std::chrono::duration<double>(until - std::chrono::steady_clock::now()).count();
    if (!WaitForLock(fd_, LockByte::kUse, LockMode::kExclusive, std::max(left, 0.0), path_,
                     withoutLocks))
      throw std::runtime_error(InUse(path_, fd_));
    if (SameFileAtPath(fd_, target_) == 1) return;
    ::close(fd_);
    fd_ = -1;
  }
}

HeldFile::~HeldFile() {
  if (fd_ < 0) return;
  // A file made here for the work and never written goes again, while it is still locked.
  struct stat st {};
  if (created_ && !replaced_ && ::fstat(fd_, &st) == 0 && st.st_size == 0 &&
      SameFileAtPath(fd_, target_) == 1)
    ::unlink(target_.c_str());
  ::close(fd_);
}

void HeldFile::Read() {
  read_ = true;
  if (!image_.existed) return;
  if (::lseek(fd_, 0, SEEK_SET) != 0) Fail(errno, "reading " + path_);
  struct stat st {};
  if (::fstat(fd_, &st) == 0) image_.bytes.reserve(static_cast<std::size_t>(st.st_size) + 1);
  ReadRest(fd_, image_.bytes, path_);
}

const FileImage& HeldFile::Image() {
  if (!read_) Read();
  return image_;
}

std::string HeldFile::TakeBytes() {
  if (!read_) Read();
  std::string bytes = std::move(image_.bytes);
  image_.bytes.clear();
  return bytes;
}

void HeldFile::Replace(std::string_view bytes) {
  // Past the file-size limit the write fails as a full disk, instead of SIGXFSZ ending the
  // command with the new file left behind.
  ::signal(SIGXFSZ, SIG_IGN);
  const FileImage& old = image_;
  const fs::path target = target_;
  const fs::path dir = target.has_parent_path() ? target.parent_path() : fs::path(".");
  SweepStaleTemps(dir);
  NewFile file;
  MakeTemp(file, dir, path_, withoutLocks_);
  // The owner and group stay; a command that may not give them away writes nothing.
  if (old.existed && ::fchown(file.fd, old.owner, old.group) != 0) {
    if (errno != EPERM) Fail(errno, "writing " + path_);
    throw std::runtime_error(path_ + " belongs to user " + std::to_string(old.owner) +
                             " and group " + std::to_string(old.group) +
                             ", which a replaced file could not keep");
  }
  if (::fchmod(file.fd, old.existed ? old.mode : NewFileMode()) != 0)
    Fail(errno, "writing " + path_);
  WriteAll(file.fd, bytes, path_);
  if (::fsync(file.fd) != 0) Fail(errno, "writing " + path_);
  NameTemp(file, dir, path_);
  if (::rename(file.path.c_str(), target.c_str()) != 0) Fail(errno, "replacing " + path_);
  file.kept = true;
  replaced_ = true;
  const int dirFd = OpenRetrying(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dirFd >= 0) {
    ::fsync(dirFd);
    ::close(dirFd);
  }
}

}  // namespace songbin::companion
