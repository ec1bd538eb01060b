#pragma once
// The data file layer without a terminal: a machine on the headless binding, its files held in
// memory, installed while the object lives. A command loads a data file's bytes into it, works
// with OpenDataFile, FindFreeSlot, ReadRecord and WriteRecord as the program does, and saves the
// image when all went well. The data file layer's shared state is given back as it was.
#include <string>

#include "datafile/data_file.h"
#include "platform/headless/headless_binding.h"
#include "platform/headless/memory_files.h"
#include "platform/machine.h"

namespace songbin::csv {

class HeadlessMachine {
 public:
  // Installs the machine, with `path` as the current data file holding `bytes`, with room for
  // `growth` more bytes.
  HeadlessMachine(const std::string& path, std::string bytes, std::size_t growth = 0);
  ~HeadlessMachine();
  HeadlessMachine(const HeadlessMachine&) = delete;
  HeadlessMachine& operator=(const HeadlessMachine&) = delete;

  // The data file's bytes as the work left them.
  const std::string& Image();

 private:
  std::string path_;
  MemoryFileSystem files_;
  HeadlessBinding binding_{files_};
  Machine machine_{binding_};
  Machine* previous_;
  ItemRecord savedBuffer_;
  std::string savedFile_;
  std::string savedFileName_;
};

}  // namespace songbin::csv
