// Advisory locks on the lock bytes of a data file.
#include "storage/file_lock.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>

namespace songbin {

namespace {

// Cleared the first time the kernel refuses open-file-description locks.
std::atomic<bool> descriptionLocks{true};

struct flock Range(LockByte byte, short type) {
  struct flock lock {};
  lock.l_type = type;
  lock.l_whence = SEEK_SET;
  lock.l_start = static_cast<off_t>(kLockOffset + (byte == LockByte::kStore ? 1 : 0));
  lock.l_len = 1;
  return lock;
}

short TypeOf(LockMode mode) {
  return mode == LockMode::kShared ? F_RDLCK : F_WRLCK;
}

// One fcntl lock call, open-file-description form first; 0 or an errno.
int Call(int fd, int ofdCommand, int processCommand, struct flock& lock) {
  for (;;) {
    if (descriptionLocks) {
      struct flock attempt = lock;
      if (::fcntl(fd, ofdCommand, &attempt) == 0) {
        lock = attempt;
        return 0;
      }
      if (errno == EINTR) continue;
      if (errno != EINVAL) return errno;
      descriptionLocks = false;
    }
    if (::fcntl(fd, processCommand, &lock) == 0) return 0;
    if (errno != EINTR) return errno;
  }
}

}  // namespace

// How many refusals in a row, each with no lock that conflicts to be seen, show that the file
// system refuses every lock (a lock let go between the refusal and the look explains one).
constexpr int kRefusalsWithoutHolder = 3;

int TryLockDescriptor(int fd, LockByte byte, LockMode mode) {
  for (int refusals = 0;;) {
    struct flock lock = Range(byte, TypeOf(mode));
    const int err = Call(fd, F_OFD_SETLK, F_SETLK, lock);
    if (err == 0) return 0;
    // EINVAL here came from the process form too, after the description form's.
    if (err == EINVAL || err == ENOLCK || err == EOPNOTSUPP || err == ENOSYS) return ENOLCK;
    if (err != EACCES && err != EAGAIN) return err;
    struct flock held = Range(byte, TypeOf(mode));
    if (Call(fd, F_OFD_GETLK, F_GETLK, held) != 0) return ENOLCK;
    if (held.l_type != F_UNLCK) return EAGAIN;
    if (++refusals == kRefusalsWithoutHolder) return ENOLCK;
  }
}

void UnlockDescriptor(int fd, LockByte byte) {
  struct flock lock = Range(byte, F_UNLCK);
  Call(fd, F_OFD_SETLK, F_SETLK, lock);
}

std::string LockHeldAgainst(int fd, LockByte byte, LockMode mode) {
  struct flock lock = Range(byte, TypeOf(mode));
  if (Call(fd, F_OFD_GETLK, F_GETLK, lock) != 0 || lock.l_type == F_UNLCK) return "none";
  return lock.l_type == F_RDLCK ? "shared" : "exclusive";
}

int SameFileAtPath(int fd, const std::string& path) {
  struct stat open {
  }, named{};
  if (::fstat(fd, &open) != 0) return -errno;
  if (::stat(path.c_str(), &named) != 0) return errno == ENOENT || errno == ENOTDIR ? 0 : -errno;
  return open.st_dev == named.st_dev && open.st_ino == named.st_ino ? 1 : 0;
}

}  // namespace songbin
