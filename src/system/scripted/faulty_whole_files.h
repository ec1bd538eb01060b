#pragma once
// Whole-file work under the fault hook: the real files (storage/whole_files.h), every call counted
// by its kind in an IoFaults and failed when a fault says so, with the errno that gives the
// fault's code back (Disk full as ENOSPC). Installed while the object lives.
#include <string>

#include "storage/whole_files.h"
#include "system/scripted/io_faults.h"

namespace songbin {

class FaultyWholeFiles final : public WholeFiles {
 public:
  explicit FaultyWholeFiles(IoFaults& faults);
  ~FaultyWholeFiles() override;
  FaultyWholeFiles(const FaultyWholeFiles&) = delete;
  FaultyWholeFiles& operator=(const FaultyWholeFiles&) = delete;

  Opened Open(const std::string& path, Opening how, mode_t mode) override;
  std::unique_ptr<WholeFile> StandardInput() override;
  int Rename(const std::string& from, const std::string& to) override;
  int Remove(const std::string& path) override { return real_.Remove(path); }
  int List(const std::string& dir, std::vector<std::string>& names) override;
  int LookAtLink(const std::string& path, LinkLook& look) override;
  int SyncDirectory(const std::string& dir) override;
  mode_t NewFileMode() override { return real_.NewFileMode(); }

  // 0, or the errno of the fault that fails this call of kind `call` on `path`.
  int Take(IoCall call, const std::string& path);

 private:
  IoFaults& faults_;
  WholeFiles& real_;
  WholeFiles* previous_;
};

}  // namespace songbin
