#pragma once
// Reading ahead beneath the record interface: a record file read in blocks, so a scan of the
// data file, one record at a time, costs one system call per block instead of one per record.
// Writes go straight through to the file and keep the block up to date. Another program's changes
// are seen: a block is trusted only for as long as the program has not waited since it was read,
// or its file's length and change time are still what they were then.
#include <memory>

#include "storage/files.h"

namespace songbin {

// How much a read that misses the block reads at once.
inline constexpr std::size_t kReadAheadBytes = 64 * 1024;

std::unique_ptr<RecordFile> MakeReadAheadFile(std::unique_ptr<RecordFile> file);

// The program waited (for the user, or a pause), so another program may have changed any file
// meanwhile: each block read before is looked at again before it is used next, once, by its
// file's length and change time, and read again where they are not what they were.
void ReadAheadMayBeStale();

}  // namespace songbin
