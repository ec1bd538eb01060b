#pragma once
// Reading ahead beneath the record interface: a record file read in blocks, so a scan of the
// data file, one record at a time, costs one system call per block instead of one per record.
// Writes go straight through to the file and keep the block up to date.
#include <memory>

#include "storage/files.h"

namespace songbin {

// How much a read that misses the block reads at once.
inline constexpr std::size_t kReadAheadBytes = 64 * 1024;

std::unique_ptr<RecordFile> MakeReadAheadFile(std::unique_ptr<RecordFile> file);

}  // namespace songbin
