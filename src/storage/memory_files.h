#pragma once
// Record files held in memory: each path names one byte image that the program reads and writes
// as it would a file on the disk. A companion command loads a data file into one, lets the data
// file layer work on it, and saves the image in one piece when the work is done.
#include <map>
#include <memory>
#include <string>

#include "storage/files.h"

namespace songbin {

class MemoryFileSystem final : public FileSystem {
 public:
  // Opens the image under `path`, creating an empty one when there is none.
  // Files in memory may always be written, whatever access is asked for.
  std::unique_ptr<RecordFile> OpenRecordFile(const std::string& path,
                                             FileAccess access = FileAccess::kReadWrite,
                                             Missing missing = Missing::kCreate) override;
  // A new image beside the others (path-2, path-3 ... when the name is taken).
  std::string KeepFile(const std::string& path, std::string_view bytes) override;

  // The image under `path` (created empty when missing), to load or to save.
  std::string& Image(const std::string& path) { return images_[path]; }
  bool Holds(const std::string& path) const { return images_.count(path) != 0; }

 private:
  std::map<std::string, std::string> images_;
};

}  // namespace songbin
