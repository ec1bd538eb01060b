#pragma once
// The data file layer without a terminal: storage whose files are held in memory, with the steady
// clock and no keys to serve, installed while the object lives. A command loads a data file's bytes
// into it, works with OpenDataFile, FindFreeSlot, ReadRecord and WriteRecord as the program does,
// and saves the image when all went well. No machine, screen or binding is involved; the data file
// layer's shared state is given back as it was.
#include <string>

#include "datafile/data_file.h"
#include "storage/memory_files.h"
#include "storage/storage.h"

namespace songbin::companion {

class HeadlessStorage final : public Storage {
 public:
  // Installs the storage, with `path` as the current data file holding `bytes`, with room for
  // `growth` more bytes.
  HeadlessStorage(const std::string& path, std::string bytes, std::size_t growth = 0);
  ~HeadlessStorage() override;
  HeadlessStorage(const HeadlessStorage&) = delete;
  HeadlessStorage& operator=(const HeadlessStorage&) = delete;

  // The data file's bytes as the work left them.
  const std::string& Image();

  FileSystem& Files() override { return files_; }
  std::int64_t MonotonicMs() override;
  void Pause(int ms) override;
  void ServicePoint() override {}
  // The image is the command's own: no other program holds it, and its file was held and looked
  // at before it was loaded.
  std::unique_ptr<LockWait> StartLockWait(const std::string&) override { return TimedLockWait(0); }
  void Warn(const std::string&, FileWarning) override {}

 private:
  std::string path_;
  MemoryFileSystem files_;
  Storage* previous_;
  ItemRecord savedBuffer_;
  std::string savedFile_;
  std::string savedFileName_;
};

}  // namespace songbin::companion
