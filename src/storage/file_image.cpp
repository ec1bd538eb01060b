// Whole files in and out, the old one kept whole until the new one is on the disk.
#include "storage/file_image.h"

#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <filesystem>
#include <random>
#include <stdexcept>
#include <thread>
#include <utility>

#include "storage/error.h"
#include "storage/file_lock.h"
#include "storage/links.h"

namespace songbin {

namespace {

namespace fs = std::filesystem;

// The names of the command's temporary files: short, whatever the length of the file's own name,
// so that a name of up to 255 bytes can be replaced.
constexpr std::string_view kTempPrefix = ".songbin-csv-";
constexpr std::string_view kTempDigits = "0123456789abcdefghijklmnopqrstuvwxyz";
constexpr std::size_t kTempDigitCount = 12;

[[noreturn]] void Fail(int err, const std::string& doing) {
  throw SystemError(ErrorCodeFromErrno(err), doing + FailureCause(err));
}

// Closes a file, and removes the file it was named as, unless the work got through.
struct NewFile {
  std::unique_ptr<WholeFile> file;
  std::string path;
  bool kept = false;
  ~NewFile() {
    file.reset();
    if (!kept && !path.empty()) InstalledWholeFiles().Remove(path);
  }
};

void WriteAll(WholeFile& file, std::string_view bytes, const std::string& path) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    std::size_t put = 0;
    const int err = file.Write(bytes.data() + done, bytes.size() - done, put);
    if (err == 0 && put > 0)
      done += put;
    else
      Fail(err != 0 ? err : ENOSPC, "writing " + path);
  }
}

// Reads what is left of `file` into `bytes`, from where it stands: into the room reserved for it
// first (a file's whole length is read into its image without a copy), then growing.
void ReadRest(WholeFile& file, std::string& bytes, const std::string& path) {
  std::size_t done = bytes.size();
  while (true) {
    if (done == bytes.size()) bytes.resize(std::max(bytes.capacity(), done + 65536));
    std::size_t got = 0;
    if (const int err = file.Read(bytes.data() + done, bytes.size() - done, got); err != 0)
      Fail(err, "reading " + path);
    if (got == 0) break;
    done += got;
  }
  bytes.resize(done);
}

// What a file system without working locks is refused with.
std::string NoLocks(const std::string& path) {
  return path +
         "'s file system does not lock files, so it cannot be shared safely: nothing written "
         "(--no-lock writes it all the same, for a file no other program uses meanwhile)";
}

// Waits for a lock on `file` for up to `seconds`; false when another still holds it then. A file
// system without working locks is refused, unless `withoutLocks`: then there is nothing to hold.
bool WaitForLock(WholeFile& file, LockByte byte, LockMode mode, double seconds,
                 const std::string& path, bool withoutLocks = false) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  for (;;) {
    const int err = file.TryLock(byte, mode);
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

std::string InUse(const std::string& path, WholeFile& file) {
  const bool program = file.LockHeldAgainst(LockByte::kUse, LockMode::kExclusive) == "shared";
  return path +
         " is in use: " + (program ? "SONGBIN has it open" : "another songbin-csv is writing it") +
         " (--wait SECONDS waits for it)";
}

// Whether `name` has the form TempName gives: the prefix and twelve of its digits, no more.
bool TempNamed(std::string_view name) {
  return name.size() == kTempPrefix.size() + kTempDigitCount && name.starts_with(kTempPrefix) &&
         name.find_first_not_of(kTempDigits, kTempPrefix.size()) == std::string_view::npos;
}

// Removes the temporary files of commands that were killed before they were done. Only what is
// plainly one: a regular file of the user's with a temporary's name, that no program has open (a
// live command holds its own exclusively, a SONGBIN window a data file of any name shared), which
// the sweep's exclusive lock tells, held while the name goes.
void SweepStaleTemps(WholeFiles& files, const fs::path& dir) {
  std::vector<std::string> names;
  if (files.List(dir.string(), names) != 0) return;
  for (const std::string_view name : names) {
    if (!TempNamed(name)) continue;
    const std::string path = (dir / name).string();
    const Opened opened = files.Open(path, Opening::kReadWrite);
    if (!opened.file) continue;
    WholeFile& file = *opened.file;
    FileFacts facts;
    if (file.Facts(facts) == 0 && facts.regular && facts.owner == ::geteuid() &&
        file.TryLock(LockByte::kUse, LockMode::kExclusive) == 0 && file.AtPath(path) == 1)
      files.Remove(path);
  }
}

std::string TempName(const fs::path& dir) {
  static std::mt19937_64 random{std::random_device{}() ^ static_cast<unsigned>(::getpid())};
  std::string name(kTempPrefix);
  for (std::size_t i = 0; i < kTempDigitCount; ++i)
    name += kTempDigits[random() % kTempDigits.size()];
  return (dir / name).string();
}

// A failure to make the new file: where the directory may not be written, the message says so, as
// the file itself may well be writable.
[[noreturn]] void FailMaking(int err, const fs::path& dir, const std::string& path) {
  if (err != EACCES && err != EPERM) Fail(err, "writing " + path);
  throw SystemError(ErrorCodeFromErrno(err),
                    "writing " + path + ", whose directory " + dir.string() +
                        " may not be written (the new file is made beside the old one)");
}

// Takes the use lock of a file this command made (a temporary, so that no sweep takes it; a data
// file made for the work, so that it may be removed again); where there are no locks (and the user
// said to go on without them), it stands unlocked.
bool TakeUseLock(WholeFile& file, bool withoutLocks) {
  const int err = file.TryLock(LockByte::kUse, LockMode::kExclusive);
  return err == 0 || (err == ENOLCK && withoutLocks);
}

// A new file in `dir`, locked by this command, with no name until NameTemp gives it one: killed
// before then, it leaves nothing. Where the file system has no unnamed files, it is named at once.
void MakeTemp(WholeFiles& files, NewFile& made, const fs::path& dir, const std::string& path,
              bool withoutLocks) {
  Opened opened = files.Open(dir.string(), Opening::kUnnamedIn);
  if (opened.file) {
    made.file = std::move(opened.file);
    if (!TakeUseLock(*made.file, withoutLocks)) Fail(ENOLCK, "writing " + path);
    return;
  }
  if (opened.err != EOPNOTSUPP && opened.err != EISDIR && opened.err != EINVAL)
    FailMaking(opened.err, dir, path);
  for (;;) {
    std::string name = TempName(dir);
    opened = files.Open(name, Opening::kNewPrivate);
    if (!opened.file) {
      if (opened.err == EEXIST) continue;
      FailMaking(opened.err, dir, path);
    }
    made.file = std::move(opened.file);
    made.path = std::move(name);
    // A sweep that came between the making and the lock took it: make another.
    const int err = made.file->TryLock(LockByte::kUse, LockMode::kExclusive);
    if (err == ENOLCK && !withoutLocks) Fail(ENOLCK, "writing " + path);
    if ((err == 0 || err == ENOLCK) && made.file->AtPath(made.path) == 1) return;
    made.file.reset();
    made.path.clear();
  }
}

// Gives an unnamed file a temporary name beside its target, for the rename over it.
void NameTemp(NewFile& made, const fs::path& dir, const std::string& path) {
  if (!made.path.empty()) return;
  for (;;) {
    std::string name = TempName(dir);
    const int err = made.file->LinkAs(name);
    if (err == 0) {
      made.path = std::move(name);
      return;
    }
    if (err != EEXIST) Fail(err, "writing " + path);
  }
}

}  // namespace

// Opened without waiting (a pipe with no writer would hold the command up), then read waiting.
FileImage ReadWholeFile(const std::string& path, Readable readable) {
  FileImage image;
  if (path.empty() || path.find('\0') != std::string::npos)
    throw SystemError(codes::kBadFileName, "opening \"" + path + "\"");
  WholeFiles& files = InstalledWholeFiles();
  const bool standardInput = readable == Readable::kPipesToo && path == "-";
  Opened opened;
  if (standardInput)
    opened.file = files.StandardInput();
  else
    opened = files.Open(path, Opening::kRead);
  if (!opened.file) {
    if (opened.err == ENOENT) return image;
    Fail(opened.err, "opening " + path);
  }
  WholeFile& file = *opened.file;
  FileFacts facts;
  if (const int err = file.Facts(facts); err != 0) Fail(err, "opening " + path);
  if (!facts.regular && !(facts.pipe && readable == Readable::kPipesToo))
    Fail(facts.directory ? EISDIR : ESPIPE, "opening " + path);
  if (!standardInput) file.StopNonBlocking();
  image.existed = true;
  image.mode = facts.mode;
  image.owner = facts.owner;
  image.group = facts.group;
  // One byte more than the length, so that the read that finds the end needs no more room.
  image.bytes.reserve(static_cast<std::size_t>(facts.size) + 1);
  ReadRest(file, image.bytes, path);
  return image;
}

HeldFile::HeldFile(const std::string& path, Purpose purpose, double waitSeconds, bool withoutLocks)
    : path_(path), withoutLocks_(withoutLocks) {
  if (path.empty() || path.find('\0') != std::string::npos)
    throw SystemError(codes::kBadFileName, "opening \"" + path + "\"");
  try {
    Open(purpose, waitSeconds, withoutLocks);
    if (purpose == Purpose::kReading && file_) {
      // A copy is read without locks where there are none: it changes no one's file.
      if (!WaitForLock(*file_, LockByte::kStore, LockMode::kShared, std::max(waitSeconds, 10.0),
                       path_, true))
        throw std::runtime_error(InUse(path_, *file_));
      Read();
      file_.reset();
    }
  } catch (...) {
    LetGo();  // no destructor runs for an object that was never made
    throw;
  }
}

// Opens the file the links at the path lead to (storage/links.h: only those the rule follows, and
// the file itself never through a link), and for replacing takes the use lock; a file replaced by
// another while the lock was awaited is let go for the one that now has its name, and a link put
// at the file's name meanwhile is looked at in its turn.
void HeldFile::Open(Purpose purpose, double waitSeconds, bool withoutLocks) {
  WholeFiles& files = InstalledWholeFiles();
  const LinkLooker look = [&files](const std::string& path, LinkLook& link) {
    return files.LookAtLink(path, link);
  };
  const bool replacing = purpose == Purpose::kReplacing;
  const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(waitSeconds);
  for (int linksMet = 0;;) {
    created_ = false;
    target_ = FollowLinks(path_, "opening", look);
    Opened opened = files.Open(target_, replacing ? Opening::kReadWrite : Opening::kReadItself);
    if (!opened.file && opened.err == ENOENT && replacing) {
      opened = files.Open(target_, Opening::kCreate, files.NewFileMode());
      created_ = opened.file != nullptr;
      if (!opened.file && opened.err == EEXIST) continue;
    }
    if (!opened.file && opened.err == ELOOP && ++linksMet < 3) continue;
    if (!opened.file) {
      if (opened.err == ENOENT) return;  // nothing to read
      Fail(opened.err, (replacing ? "writing " : "opening ") + path_);
    }
    file_ = std::move(opened.file);
    FileFacts facts;
    if (const int err = file_->Facts(facts); err != 0) Fail(err, "opening " + path_);
    if (!facts.regular) Fail(facts.directory ? EISDIR : ESPIPE, "opening " + path_);
    file_->StopNonBlocking();
    image_.existed = !created_;
    image_.mode = facts.mode;
    image_.owner = facts.owner;
    image_.group = facts.group;
    if (!replacing) return;
    if (facts.links > 1)
      throw std::runtime_error(path_ + " has " + std::to_string(facts.links - 1) +
                               " other hard link" + (facts.links > 2 ? "s" : "") +
                               ", which replacing it would break");
    const double left =
        std::chrono::duration<double>(until - std::chrono::steady_clock::now()).count();
    if (!WaitForLock(*file_, LockByte::kUse, LockMode::kExclusive, std::max(left, 0.0), path_,
                     withoutLocks))
      throw std::runtime_error(InUse(path_, *file_));
    if (file_->AtPath(target_) == 1) return;
    file_.reset();
  }
}

HeldFile::~HeldFile() {
  LetGo();
}

// A file made here for the work and never written goes again, while it is locked by this command
// (a command that got the lock first has it for its own work), or where there are no locks.
void HeldFile::LetGo() noexcept {
  if (!file_) return;
  FileFacts facts;
  if (created_ && !replaced_ && TakeUseLock(*file_, withoutLocks_) && file_->Facts(facts) == 0 &&
      facts.size == 0 && file_->AtPath(target_) == 1)
    InstalledWholeFiles().Remove(target_);
  file_.reset();
}

void HeldFile::Read() {
  read_ = true;
  if (!image_.existed) return;
  if (const int err = file_->Rewind(); err != 0) Fail(err, "reading " + path_);
  FileFacts facts;
  if (file_->Facts(facts) == 0) image_.bytes.reserve(static_cast<std::size_t>(facts.size) + 1);
  ReadRest(*file_, image_.bytes, path_);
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
  WholeFiles& files = InstalledWholeFiles();
  const FileImage& old = image_;
  const fs::path target = target_;
  const fs::path dir = target.has_parent_path() ? target.parent_path() : fs::path(".");
  SweepStaleTemps(files, dir);
  NewFile made;
  MakeTemp(files, made, dir, path_, withoutLocks_);
  WholeFile& file = *made.file;
  // The owner and group stay; a command that may not give them away writes nothing.
  if (old.existed) {
    if (const int err = file.GiveTo(old.owner, old.group); err != 0) {
      if (err != EPERM) Fail(err, "writing " + path_);
      throw std::runtime_error(path_ + " belongs to user " + std::to_string(old.owner) +
                               " and group " + std::to_string(old.group) +
                               ", which a replaced file could not keep");
    }
  }
  if (const int err = file.SetMode(old.existed ? old.mode : files.NewFileMode()); err != 0)
    Fail(err, "writing " + path_);
  WriteAll(file, bytes, path_);
  if (const int err = file.Sync(); err != 0) Fail(err, "writing " + path_);
  NameTemp(made, dir, path_);
  if (const int err = files.Rename(made.path, target.string()); err != 0)
    Fail(err, "replacing " + path_);
  made.kept = true;
  replaced_ = true;
  files.SyncDirectory(dir.string());
}

}  // namespace songbin
