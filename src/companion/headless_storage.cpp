// The data file layer on storage without a terminal.
#include "companion/headless_storage.h"

#include <chrono>
#include <thread>

#include "storage/error.h"

namespace songbin::companion {

// Puts files held in memory under the data file layer for the object's lifetime. The constructor
// saves the layer's global record buffer and file names before it installs itself; the destructor
// puts them back, so nested objects must end in reverse order.
HeadlessStorage::HeadlessStorage(const std::string& path, std::string bytes, std::size_t growth)
    : path_(path),
      previous_(InstalledStorage()),
      savedBuffer_(RecordBuffer),
      savedFile_(CurrentFile),
      savedFileName_(CurrentFileName) {
  std::string& image = files_.Image(path);
  image = std::move(bytes);
  // Reserved after the move, because the assignment may replace the buffer and its capacity.
  image.reserve(image.size() + growth);
  InstallStorage(this);
  ResetDataFileState();
  CurrentFile = path;
  CurrentFileName = path;
}

HeadlessStorage::~HeadlessStorage() {
  try {
    // Closed while this storage is still the installed one.
    CloseDataFile();
  } catch (const SystemError&) {
    // A file in memory has nothing to flush.
  }
  RecordBuffer = savedBuffer_;
  CurrentFile = savedFile_;
  CurrentFileName = savedFileName_;
  InstallStorage(previous_);
}

const std::string& HeadlessStorage::Image() {
  return files_.Image(path_);
}

std::int64_t HeadlessStorage::MonotonicMs() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

void HeadlessStorage::Pause(int ms) {
  std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

}  // namespace songbin::companion
