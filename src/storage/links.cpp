// Symbolic links followed by the one rule, each looked at in the directory whose owner and mode
// decided it.
#include "storage/links.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <filesystem>
#include <vector>

#include "storage/error.h"

namespace songbin {

namespace {

namespace fs = std::filesystem;

constexpr int kLinkLimit = 40;

// A descriptor closed when it goes.
struct Descriptor {
  int fd;
  ~Descriptor() {
    if (fd >= 0) ::close(fd);
  }
};

[[noreturn]] void Fail(int err, const std::string& where) {
  throw SystemError(ErrorCodeFromErrno(err), where);
}

// The user's name for `uid`, or the number where it has none.
std::string UserName(uid_t uid) {
  std::vector<char> buffer(16384);
  struct passwd entry {};
  struct passwd* found = nullptr;
  // A uid without an entry gives 0 with `found` left null, so both are tested. The name points
  // into `buffer`, and the return copies it out before the buffer goes.
  if (::getpwuid_r(uid, &entry, buffer.data(), buffer.size(), &found) == 0 && found != nullptr)
    return found->pw_name;
  return std::to_string(uid);
}

}  // namespace

bool MayFollowLink(const LinkPlace& place, uid_t user) {
  if (place.linkOwner == user) return true;
  // For user 1000 and a root-owned directory of mode 1777, this test fails and the next line
  // decides: root's link is followed, user 1001's is not. With mode 0755 any link passes here.
  if ((place.directoryMode & (S_IWGRP | S_IWOTH)) == 0) return true;
  return (place.directoryMode & S_ISVTX) != 0 && place.linkOwner == place.directoryOwner;
}

int LookAtLink(const std::string& path, LinkLook& look) {
  const fs::path at = path;
  const fs::path name = at.filename();
  // A path ending in a slash has an empty filename. EINVAL, the answer for anything that is no
  // link, makes FollowLinks stop there and keep the name.
  if (name.empty() || name == "." || name == "..") return EINVAL;
  const fs::path dir = at.has_parent_path() ? at.parent_path() : fs::path(".");
  const Descriptor directory{::open(dir.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC)};
  if (directory.fd < 0) return errno;
  // O_PATH with O_NOFOLLOW opens the link itself, not its target. The returns below copy errno
  // before the destructors close anything, so close cannot change the result.
  const Descriptor link{::openat(directory.fd, name.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC)};
  if (link.fd < 0) return errno;
  struct stat linkFacts {
  }, dirFacts{};
  if (::fstat(link.fd, &linkFacts) != 0) return errno;
  if (!S_ISLNK(linkFacts.st_mode)) return EINVAL;
  if (::fstat(directory.fd, &dirFacts) != 0) return errno;
  look.place = {linkFacts.st_uid, dirFacts.st_uid, dirFacts.st_mode};
  look.to.assign(PATH_MAX, '\0');
  // The empty name reads the link already open on the descriptor, so its text and owner belong to
  // the same link even if the name is replaced meanwhile. No terminator is written, hence the
  // resize to `n`.
  const ssize_t n = ::readlinkat(link.fd, "", look.to.data(), look.to.size());
  if (n < 0) return errno;
  look.to.resize(static_cast<std::size_t>(n));
  return 0;
}

std::string FollowLinks(const std::string& path, const std::string& doing, const LinkLooker& look) {
  fs::path at = path;
  for (int hops = 0;; ++hops) {
    LinkLook link;
    const int err = look(at.string(), link);
    if (err == EINVAL || err == ENOENT || err == ENOTDIR || err == EACCES || err == ELOOP ||
        err == ENAMETOOLONG)
      return at.string();
    if (err != 0) Fail(err, doing + " " + path);
    // Checked only once another link is found: 40 links ending at a file pass, a 41st fails.
    if (hops == kLinkLimit) Fail(ELOOP, doing + " " + path);
    if (!MayFollowLink(link.place, ::geteuid()))
      throw SystemError(codes::kPermissionDenied,
                        doing + " " + path +
                            (at == fs::path(path) ? "" : " through " + at.string()) +
                            ", a symbolic link owned by user " + UserName(link.place.linkOwner) +
                            " in a directory others may write, which is not followed");
    const fs::path next = link.to;
    // A relative target counts from the link's own directory: /data/a pointing to ../b/c gives
    // /data/../b/c, with the ".." left for the kernel to resolve.
    at = next.is_absolute() ? next
                            : (at.has_parent_path() ? at.parent_path() : fs::path(".")) / next;
  }
}

}  // namespace songbin
