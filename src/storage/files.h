#pragma once
// Fixed-size record files: open (creating when missing), positioned reads and writes, length.
// Every failure throws SystemError with the code nearest to what went wrong.
#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "storage/file_lock.h"

namespace songbin {

class RecordFile {
 public:
  virtual ~RecordFile() = default;
  virtual std::int64_t Length() = 0;
  // Reads up to out.size() bytes at `offset`; returns how many there were (0 past the end).
  virtual std::size_t ReadAt(std::int64_t offset, std::span<std::uint8_t> out) = 0;
  // Writes all of `data` at `offset`, straight to the file. A write that fails part-way past
  // the old end cuts the file back to its old length, so no torn record is left behind.
  virtual void WriteAt(std::int64_t offset, std::span<const std::uint8_t> data) = 0;
  // Closes the file; a file that was written is flushed to stable storage first.
  virtual void Close() = 0;

  // Advisory locks (platform/file_lock.h), without waiting: true when taken, false when another
  // program holds a lock that conflicts. Taking one forgets anything read ahead, since another
  // program may have written meanwhile. An exclusive lock on a file open for reading only fails
  // as its write would (Permission denied).
  virtual bool TryLock(LockByte byte, LockMode mode) = 0;
  virtual void Unlock(LockByte byte) = 0;
  // False when the file's path now names another file, or none: the file was replaced or removed
  // behind the program's back.
  virtual bool AtItsPath() = 0;
};

// How a record file is opened: for reading and writing, or, for work that only reads, for
// reading alone when the file may not be written (its mode, a read-only directory or disk).
enum class FileAccess { kReadWrite, kReadIfNotWritable };

class FileSystem {
 public:
  virtual ~FileSystem() = default;
  // Opens `path` for reading and writing; a file that does not exist is created, empty. With
  // kReadIfNotWritable, a file that exists but may not be written is opened for reading, and a
  // write to it fails with Permission denied. Only regular files are data files: anything else
  // (a directory, a device, a named pipe) is refused at once.
  virtual std::unique_ptr<RecordFile> OpenRecordFile(
      const std::string& path, FileAccess access = FileAccess::kReadWrite) = 0;
};

}  // namespace songbin
