// The data file layer on storage without a terminal.
#include "csv/headless_machine.h"

#include <chrono>
#include <thread>

#include "platform/error.h"

namespace songbin::csv {

// Saves the data file layer's record buffer and current file names in the initialisers, before the
// body points the layer at a file held in memory; the destructor puts them back. Between the two,
// Image gives the bytes as they stand.
HeadlessMachine::HeadlessMachine(const std::string& path, std::string bytes, std::size_t growth)
    : path_(path),
      previous_(InstalledStorage()),
      savedBuffer_(RecordBuffer),
      savedFile_(CurrentFile),
      savedFileName_(CurrentFileName) {
  std::string& image = files_.Image(path);
  image = std::move(bytes);
  image.reserve(image.size() + growth);
  InstallStorage(this);
  ResetDataFileState();
  CurrentFile = path;
  CurrentFileName = path;
}

HeadlessMachine::~HeadlessMachine() {
  // An exception leaving a destructor would end the program. The close comes before
  // InstallStorage, while the storage the file was opened on is still installed.
  try {
    CloseDataFile();
  } catch (const SystemError&) {
    // A file in memory has nothing to flush.
  }
  RecordBuffer = savedBuffer_;
  CurrentFile = savedFile_;
  CurrentFileName = savedFileName_;
  InstallStorage(previous_);
}

const std::string& HeadlessMachine::Image() {
  return files_.Image(path_);
}

std::int64_t HeadlessMachine::MonotonicMs() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

void HeadlessMachine::Pause(int ms) {
  std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

}  // namespace songbin::csv
