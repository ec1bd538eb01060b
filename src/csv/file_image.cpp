// Whole files in and out, the old one kept whole until the new one is on the disk.
#include "csv/file_image.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>

#include "platform/error.h"

namespace songbin::csv {

namespace {

[[noreturn]] void Fail(int err, const std::string& doing) {
  throw SystemError(ErrorCodeFromErrno(err), doing);
}

// Closes a descriptor, and removes the file it was made for, unless the work got through.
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

}  // namespace

// Opened without waiting (a pipe with no writer would hold the command up), then read waiting.
FileImage ReadWholeFile(const std::string& path, Readable readable) {
  FileImage image;
  if (path.empty() || path.find('\0') != std::string::npos)
    throw SystemError(codes::kBadFileName, "opening \"" + path + "\"");
  const bool standardInput = readable == Readable::kPipesToo && path == "-";
  int fd = standardInput ? STDIN_FILENO : -1;
  while (fd < 0) {
    fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd >= 0 || errno != EINTR) break;
  }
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
  image.bytes.resize(static_cast<std::size_t>(st.st_size));
  std::size_t done = 0;
  while (true) {
    if (done == image.bytes.size()) image.bytes.resize(done + 65536);
    const ssize_t n = ::read(fd, image.bytes.data() + done, image.bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) Fail(errno, "reading " + path);
    if (n == 0) break;
    done += static_cast<std::size_t>(n);
  }
  image.bytes.resize(done);
  return image;
}

void ReplaceFile(const std::string& path, std::string_view bytes, const FileImage& old) {
  // Past the file-size limit the write fails as a full disk, instead of SIGXFSZ ending the
  // command with the new file left behind.
  ::signal(SIGXFSZ, SIG_IGN);
  namespace fs = std::filesystem;
  std::error_code ec;
  const fs::path target =
      old.existed && fs::is_symlink(path, ec) ? fs::canonical(path, ec) : fs::path(path);
  // A file its owner made read-only stays as it is, as it would for the program.
  if (old.existed && ::access(target.c_str(), W_OK) != 0) Fail(errno, "writing " + path);
  const fs::path dir = target.has_parent_path() ? target.parent_path() : fs::path(".");
  NewFile file;
  file.path = (dir / ("." + target.filename().string() + ".XXXXXX")).string();
  file.fd = ::mkostemp(file.path.data(), O_CLOEXEC);
  if (file.fd < 0) {
    const int err = errno;
    file.path.clear();
    Fail(err, "writing " + path);
  }
  WriteAll(file.fd, bytes, path);
  if (old.existed && ::fchown(file.fd, old.owner, old.group) != 0) {
    // Only the superuser gives a file away; anyone else's new file is theirs.
  }
  if (::fchmod(file.fd, old.existed ? old.mode : NewFileMode()) != 0)
    Fail(errno, "writing " + path);
  if (::fsync(file.fd) != 0) Fail(errno, "writing " + path);
  const int fd = file.fd;
  file.fd = -1;
  if (::close(fd) != 0) Fail(errno, "writing " + path);
  if (::rename(file.path.c_str(), target.c_str()) != 0) Fail(errno, "replacing " + path);
  file.kept = true;
  const int dirFd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dirFd >= 0) {
    ::fsync(dirFd);
    ::close(dirFd);
  }
}

}  // namespace songbin::csv
