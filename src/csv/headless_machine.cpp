// The data file layer on a machine without a terminal.
#include "csv/headless_machine.h"

#include "platform/error.h"

namespace songbin::csv {

HeadlessMachine::HeadlessMachine(const std::string& path, std::string bytes, std::size_t growth)
    : path_(path),
      previous_(InstalledMachine()),
      savedBuffer_(RecordBuffer),
      savedFile_(CurrentFile),
      savedFileName_(CurrentFileName) {
  std::string& image = files_.Image(path);
  image = std::move(bytes);
  image.reserve(image.size() + growth);
  InstallMachine(&machine_);
  ResetDataFileState();
  CurrentFile = path;
  CurrentFileName = path;
}

HeadlessMachine::~HeadlessMachine() {
  try {
    CloseDataFile();
  } catch (const SystemError&) {
    // A file in memory has nothing to flush.
  }
  RecordBuffer = savedBuffer_;
  CurrentFile = savedFile_;
  CurrentFileName = savedFileName_;
  InstallMachine(previous_);
}

const std::string& HeadlessMachine::Image() {
  return files_.Image(path_);
}

}  // namespace songbin::csv
