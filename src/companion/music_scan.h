#pragma once
// songbin-csv scan: a folder of music files made one record per album, from the files' tags, and
// added to a data file as import adds rows (companion/record_batch.h: locks, all or nothing, the
// same-item check, the report and the summary). The folder is only read.
#include <chrono>
#include <ostream>
#include <string>

#include "companion/progress_line.h"
#include "companion/record_batch.h"

namespace songbin::companion {

struct ScanOptions {
  std::string folder;
  // The data file and the way the albums are stored in it, as import stores rows (the source and
  // the noun are the scan's own).
  BatchOptions batch;
  // The progress line on standard error (a terminal of `width` columns); never with kQuiet.
  bool progress = false;
  int width = 80;
  std::chrono::milliseconds progressEvery = ProgressLine::kEvery;  // 0: at every file (tests)
};

// Walks the folder, reads the tags of each music file, gathers the tracks into albums
// (companion/albums.h) and adds one record per album. Files that give no track (no album tag,
// not audio, empty, broken) are named in the report, grouped by what is wrong; folders and files
// that cannot be read are named too, and passed over. Returns the exit status as import does.
int ScanMusic(const ScanOptions& options, std::ostream& err);

}  // namespace songbin::companion
