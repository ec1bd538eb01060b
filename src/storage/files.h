#pragma once
// Fixed-size record files: open (creating when missing), positioned reads and writes, length.
// Every failure throws SystemError with the code nearest to what went wrong.
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "storage/file_lock.h"

namespace songbin {

// What tells one state of a file from another: its length and the time of its last change (in
// nanoseconds; 0 where there is none, as for a file in memory, which only its owner changes).
struct FileStamp {
  std::int64_t length = 0;
  std::int64_t changedNs = 0;
  bool operator==(const FileStamp&) const = default;
};

class RecordFile {
 public:
  virtual ~RecordFile() = default;
  virtual std::int64_t Length() = 0;
  // The length and the change time, in one look.
  virtual FileStamp Stamp() = 0;
  // Reads up to out.size() bytes at `offset`; returns how many there were (0 past the end).
  virtual std::size_t ReadAt(std::int64_t offset, std::span<std::uint8_t> out) = 0;
  // Writes all of `data` at `offset`, straight to the file. A write that fails part-way past
  // the old end cuts the file back to its old length, so no torn record is left behind.
  virtual void WriteAt(std::int64_t offset, std::span<const std::uint8_t> data) = 0;
  // Closes the file; a file that was written is flushed to stable storage first.
  virtual void Close() = 0;
  // The bytes from `offset` on that the file already holds in memory (a block read ahead, an
  // image), as a read would give them, without any call to the system: none when it holds none
  // there. They stay valid until the next call of the file.
  virtual std::span<const std::uint8_t> Held(std::int64_t /*offset*/) { return {}; }

  // Advisory locks (storage/file_lock.h), without waiting: taken, held by another program (a
  // lock that conflicts), or not to be had on this file system at all (NFS without its lock
  // daemon, a FUSE file system that refuses them). Taking one forgets anything read ahead, since
  // another program may have written meanwhile. An exclusive lock on a file open for reading
  // only fails as its write would (Permission denied).
  virtual LockResult TryLock(LockByte byte, LockMode mode) = 0;
  virtual void Unlock(LockByte byte) = 0;
  // False when the file's path now names another file, or none: the file was replaced or removed
  // behind the program's back.
  virtual bool AtItsPath() = 0;
  // True on a file system whose device and inode numbers cannot tell the file from another that
  // replaced it (FUSE, network file systems, where another computer may replace it unseen).
  virtual bool IdentityWeak() = 0;
};

// How a record file is opened: for reading and writing, or, for work that only reads, for
// reading alone when the file may not be written (its mode, a read-only directory or disk).
enum class FileAccess { kReadWrite, kReadIfNotWritable };
// What opening does when the file is not there: makes it, empty, or fails (Path not found).
enum class Missing { kCreate, kRefuse };

class FileSystem {
 public:
  virtual ~FileSystem() = default;
  // Opens `path` for reading and writing; a file that does not exist is created, empty. With
  // kReadIfNotWritable, a file that exists but may not be written is opened for reading, and a
  // write to it fails with Permission denied. Only regular files are data files: anything else
  // (a directory, a device, a named pipe) is refused at once. Symbolic links at the name are
  // followed only as storage/links.h allows (one another user could have planted in a directory
  // others may write fails with Permission denied, naming it).
  virtual std::unique_ptr<RecordFile> OpenRecordFile(const std::string& path,
                                                     FileAccess access = FileAccess::kReadWrite,
                                                     Missing missing = Missing::kCreate) = 0;
  // Writes `bytes` to a new file, flushed to the disk, and returns its path: `path` itself, or,
  // where a file (or a link) has that name, the first free of path-2, path-3 ... (the number put
  // before the extension). Where `path`'s directory cannot take it, the same name goes to the
  // user's home directory, then to the temporary directory. Throws the first directory's failure
  // when none can.
  virtual std::string KeepFile(const std::string& path, std::string_view bytes) = 0;
};

}  // namespace songbin
