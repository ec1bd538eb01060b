/*
 * Puts a layer over the POSIX whole-file operations that can make chosen calls fail. While a
 * FaultyWholeFiles exists it is the installed set of operations, and the files it opens come
 * wrapped in FaultyWholeFile. Both ask the same IoFaults through Take before going on: a fault
 * comes back as an errno and the real operation is not run. The wrappers hold a reference to the
 * FaultyWholeFiles that made them, so they must not be used after it is gone.
 */
#include "system/scripted/faulty_whole_files.h"

#include <cerrno>
#include <utility>

namespace songbin {

namespace {

// The errno that storage/error.h's ErrorCodeFromErrno takes back to each code; EIO for the rest.
constexpr std::pair<ErrorCode, int> kErrnoOfCode[] = {
    {codes::kDiskFull, ENOSPC},         {codes::kBadFileName, ENAMETOOLONG},
    {codes::kPermissionDenied, EACCES}, {codes::kPathNotFound, ENOENT},
    {codes::kPathFileAccess, EISDIR},   {codes::kBadFileNameOrNumber, EBADF},
    {codes::kFileAlreadyOpen, EMFILE},  {codes::kDeviceUnavailable, ENXIO},
    {codes::kDiskNotReady, EAGAIN},
};

// kDiskFull gives ENOSPC, for example; a code missing from the table gives EIO.
int ErrnoOf(ErrorCode code) {
  for (const auto& [known, err] : kErrnoOfCode)
    if (known == code) return err;
  return EIO;
}

class FaultyWholeFile final : public WholeFile {
 public:
  FaultyWholeFile(FaultyWholeFiles& files, std::string path, std::unique_ptr<WholeFile> inner)
      : files_(files), path_(std::move(path)), inner_(std::move(inner)) {}

  int Facts(FileFacts& facts) override {
    return Or(IoCall::kLength, [&] { return inner_->Facts(facts); });
  }
  int Read(char* into, std::size_t size, std::size_t& got) override {
    return Or(IoCall::kRead, [&] { return inner_->Read(into, size, got); });
  }
  // Shares kRead with Read, so a read fault may strike here first.
  int Rewind() override {
    return Or(IoCall::kRead, [&] { return inner_->Rewind(); });
  }
  int Write(const char* bytes, std::size_t size, std::size_t& put) override {
    return Or(IoCall::kWrite, [&] { return inner_->Write(bytes, size, put); });
  }
  int Sync() override {
    return Or(IoCall::kSync, [&] { return inner_->Sync(); });
  }
  // A change of owner or mode is asked about as a kWrite, like the writing of bytes.
  int GiveTo(uid_t owner, gid_t group) override {
    return Or(IoCall::kWrite, [&] { return inner_->GiveTo(owner, group); });
  }
  int SetMode(mode_t mode) override {
    return Or(IoCall::kWrite, [&] { return inner_->SetMode(mode); });
  }
  // There is no result to carry an errno, so no fault is asked for.
  void StopNonBlocking() override { inner_->StopNonBlocking(); }
  int TryLock(LockByte byte, LockMode mode) override {
    return Or(IoCall::kLock, [&] { return inner_->TryLock(byte, mode); });
  }
  std::string LockHeldAgainst(LockByte byte, LockMode mode) override {
    return inner_->LockHeldAgainst(byte, mode);
  }
  // A fault is returned negated, unlike in the other calls: ENOENT comes back as -ENOENT. It is
  // looked up under the path asked about, not the one the file was opened by.
  int AtPath(const std::string& path) override {
    const int err = files_.Take(IoCall::kLookAtPath, path);
    return err != 0 ? -err : inner_->AtPath(path);
  }
  int LinkAs(const std::string& path) override {
    const int err = files_.Take(IoCall::kLink, path);
    return err != 0 ? err : inner_->LinkAs(path);
  }

 private:
  // The real call comes as a callable so that it runs only when there is no fault; after a fault,
  // the caller's output arguments are left as they were.
  template <class Call>
  int Or(IoCall call, Call&& real) {
    const int err = files_.Take(call, path_);
    return err != 0 ? err : real();
  }

  FaultyWholeFiles& files_;
  std::string path_;
  std::unique_ptr<WholeFile> inner_;
};

}  // namespace

// Calls go on to the POSIX operations, not to the set that was installed before; that one is kept
// only to be put back.
FaultyWholeFiles::FaultyWholeFiles(IoFaults& faults)
    : faults_(faults), real_(PosixWholeFiles()), previous_(InstallWholeFiles(this)) {}

FaultyWholeFiles::~FaultyWholeFiles() {
  InstallWholeFiles(previous_);
}

int FaultyWholeFiles::Take(IoCall call, const std::string& path) {
  const std::optional<ErrorCode> code = faults_.Take(call, path);
  return code ? ErrnoOf(*code) : 0;
}

Opened FaultyWholeFiles::Open(const std::string& path, Opening how, mode_t mode) {
  // Asked before the real open, so a faulted open creates nothing.
  if (const int err = Take(IoCall::kOpen, path); err != 0) return {nullptr, err};
  Opened opened = real_.Open(path, how, mode);
  if (opened.file)
    opened.file = std::make_unique<FaultyWholeFile>(*this, path, std::move(opened.file));
  return opened;
}

std::unique_ptr<WholeFile> FaultyWholeFiles::StandardInput() {
  // Faults on standard input are looked up under the name "-".
  return std::make_unique<FaultyWholeFile>(*this, "-", real_.StandardInput());
}

int FaultyWholeFiles::Rename(const std::string& from, const std::string& to) {
  // The fault is looked up under the new name, not the old one.
  const int err = Take(IoCall::kRename, to);
  return err != 0 ? err : real_.Rename(from, to);
}

int FaultyWholeFiles::List(const std::string& dir, std::vector<std::string>& names) {
  const int err = Take(IoCall::kList, dir);
  return err != 0 ? err : real_.List(dir, names);
}

int FaultyWholeFiles::LookAtLink(const std::string& path, LinkLook& look) {
  const int err = Take(IoCall::kLookAtPath, path);
  return err != 0 ? err : real_.LookAtLink(path, look);
}

int FaultyWholeFiles::SyncDirectory(const std::string& dir) {
  const int err = Take(IoCall::kSync, dir);
  return err != 0 ? err : real_.SyncDirectory(dir);
}

}  // namespace songbin
