// The data file: the shared record buffer and the record-level operations on the one open file.
#include "datafile/data_file.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "storage/error.h"
#include "storage/files.h"
#include "storage/storage.h"

namespace songbin {

namespace {
constexpr const char* kDefaultTitle = "Music Collection";
const std::array<std::string, kFieldCount> kCaptions = {"Title", "Artist", "Release Year",
                                                        "Style", "Format", "Value"};
}  // namespace

ItemRecord RecordBuffer;
std::string CurrentFile = kDefaultDataFile;
std::string CurrentFileName = kDefaultDataFile;
std::array<std::string, kFieldCount> FieldNames = kCaptions;
std::string DatabaseTitle = kDefaultTitle;

namespace {

std::unique_ptr<RecordFile> openFile;
bool atEndOfData = false;
// The open file's length as of its opening, each store and the writes since: other programs change
// the file only under the store lock, and a scan needs one read per record and no look at the
// length.
std::int64_t knownLength = 0;
FileAccess openAccess = FileAccess::kReadWrite;

// How often a wait for a lock another program holds (an import replacing the file, or another
// window's store) asks again; how long it lasts is the storage's (the user's, in the program).
constexpr int kLockRetryMs = 20;

RecordFile& File(const char* doing) {
  if (!openFile)
    throw SystemError(codes::kBadFileNameOrNumber, std::string(doing) + " " + CurrentFile);
  return *openFile;
}

std::int64_t RecordOffset(std::int32_t n, const char* doing) {
  if (n < 1)
    throw SystemError(codes::kBadRecordNumber,
                      std::string(doing) + " record " + std::to_string(n) + " of " + CurrentFile);
  return static_cast<std::int64_t>(n - 1) * kRecordLength;
}

// Says which record of which file a failure of the file system met.
[[noreturn]] void Rethrow(const SystemError& failure, const char* doing, std::int32_t n) {
  throw SystemError(failure.code(),
                    std::string(doing) + " record " + std::to_string(n) + " of " + CurrentFile);
}

}  // namespace

// The buffer starts as zero bytes, as a record read past the end does; nothing has been read yet.
void ResetDataFileState() {
  RecordBuffer.bytes.fill(0);
  CurrentFile = kDefaultDataFile;
  CurrentFileName = kDefaultDataFile;
  FieldNames = kCaptions;
  DatabaseTitle = kDefaultTitle;
  atEndOfData = false;
}

namespace {

// Whether the open file's file system locks files: without, the program works on it alone, as
// the user was told.
bool locksWork = true;
// Whether the open file's device and inode cannot be trusted to tell it from another that replaced
// it (FUSE, network file systems): its length and change time as of the last look under a lock,
// or of the opening, are compared too.
bool identityWeak = false;
FileStamp knownStamp;
// Set while a store holds the store lock: nothing that could wait on the user (F10's printing,
// a message) runs then, so no other program waits on this one for longer than the store.
bool storing = false;

// A wait for another program's lock, begun at the first refusal: the storage shows it (on the
// screen, with Esc to give it up) for as long as it lasts.
class Waiting {
 public:
  // After a refusal: pauses, then asks again, or gives up when the storage's wait says so.
  void Pause() {
    if (!wait_) {
      wait_ = S().StartLockWait(CurrentFileName);
      since_ = S().MonotonicMs();
    }
    S().Pause(kLockRetryMs);
    if (!wait_->KeepWaiting(S().MonotonicMs() - since_)) throw WaitGivenUp(CurrentFileName);
  }

 private:
  std::unique_ptr<LockWait> wait_;
  std::int64_t since_ = 0;
};

// Takes a lock on `file`, waiting while another program holds it; false when the file system
// has no locks to take (the user is told once).
bool TakeLock(RecordFile& file, LockByte byte, LockMode mode, Waiting& waiting) {
  for (;;) {
    switch (file.TryLock(byte, mode)) {
      case LockResult::kTaken:
        return true;
      case LockResult::kUnsupported:
        S().Warn(CurrentFileName, FileWarning::kNoLocks);
        return false;
      case LockResult::kHeld:
        waiting.Pause();
        break;
    }
  }
}

// Opens CurrentFile and takes the use lock beside the other windows, so that no import replaces
// the file while it is open. A file replaced while the lock was awaited is left for the one that
// now has its name. With `missing` kRefuse, a file that is no longer there is not made anew.
void Open(FileAccess access, Missing missing = Missing::kCreate) {
  CloseDataFile();
  Waiting waiting;
  for (;;) {
    std::unique_ptr<RecordFile> file = S().Files().OpenRecordFile(CurrentFile, access, missing);
    const bool locks = TakeLock(*file, LockByte::kUse, LockMode::kShared, waiting);
    if (!file->AtItsPath()) {
      waiting.Pause();
      continue;
    }
    identityWeak = file->IdentityWeak();
    if (identityWeak) S().Warn(CurrentFileName, FileWarning::kIdentityWeak);
    knownStamp = file->Stamp();
    knownLength = knownStamp.length;
    openFile = std::move(file);
    openAccess = access;
    locksWork = locks;
    atEndOfData = false;
    return;
  }
}

// The open file again, for a store, when its name now holds another file. One that is gone is a
// failure of the store: a store never makes a new, empty data file where the old one was.
void OpenAgainToStore() {
  try {
    Open(openAccess, Missing::kRefuse);
  } catch (const SystemError& failure) {
    if (failure.code() != codes::kPathNotFound) throw;
    throw SystemError(codes::kFileNotFound,
                      "writing " + CurrentFile + ", which another program removed");
  }
}

// Whether the open file is the one at CurrentFile. Where device and inode cannot tell, a file
// whose length or change time moved since the program last looked is taken for another: opened
// again, it is at worst the same file, read afresh.
bool StillAtItsPath() {
  if (!File("writing").AtItsPath()) return false;
  return !identityWeak || openFile->Stamp() == knownStamp;
}

// The store lock on the file now at CurrentFile, for one store.
class StoreLock {
 public:
  StoreLock() {
    Waiting waiting;
    // Where device and inode cannot tell, and the file system may keep what it once saw of the
    // file (FUSE, network file systems), the file is opened afresh for every store, so that the
    // store goes to the file the name holds on the other computer's side as well.
    bool afresh = identityWeak;
    for (;;) {
      if (afresh || !StillAtItsPath()) {
        OpenAgainToStore();
        reopened = true;
        afresh = false;
      }
      if (locksWork && !TakeLock(*openFile, LockByte::kStore, LockMode::kExclusive, waiting))
        locksWork = false;
      locked_ = locksWork;
      if (!locked_ || StillAtItsPath()) break;
      openFile->Unlock(LockByte::kStore);
    }
    storing = true;
    knownLength = openFile->Length();
  }
  ~StoreLock() {
    storing = false;
    if (openFile && locked_) openFile->Unlock(LockByte::kStore);
  }
  // After the store's write, still under the lock: the file as this program left it.
  void Stored() {
    if (identityWeak) knownStamp = openFile->Stamp();
  }
  StoreLock(const StoreLock&) = delete;
  StoreLock& operator=(const StoreLock&) = delete;

  bool reopened = false;  // the file at the name was another than the one open

 private:
  bool locked_ = false;
};

}  // namespace

void OpenDataFile() {
  Open(FileAccess::kReadWrite);
}

void OpenDataFileForReading() {
  Open(FileAccess::kReadIfNotWritable);
}

void CloseDataFile() {
  std::unique_ptr<RecordFile> file = std::move(openFile);
  if (file) file->Close();
}

bool DataFileOpen() {
  return openFile != nullptr;
}

// The count rule on a length: whole records, and a partial last one of more than half a record
// (exactly half only when that makes the count even).
std::int64_t RecordCountOf(std::int64_t length) {
  std::int64_t count = length / kRecordLength;
  const std::int64_t rest = length % kRecordLength;
  if (rest > kRecordLength / 2 || (rest == kRecordLength / 2 && count % 2 == 1)) ++count;
  return count;
}

std::int16_t CountRecords() {
  knownLength = File("counting the records of").Length();
  return static_cast<std::int16_t>(std::min<std::int64_t>(RecordCountOf(knownLength), INT16_MAX));
}

// The file's length says how many bytes there are to read, so a device that never ends (one
// that is not a regular file, whose length is 0) reads as an empty file. A file that shrank
// behind the program's back reads short, and the rest is zeros as past any end.
void ReadRecord(std::int32_t n) {
  RecordFile& file = File("reading");
  const std::int64_t offset = RecordOffset(n, "reading");
  std::size_t got = 0;
  try {
    const std::int64_t left = std::max<std::int64_t>(0, knownLength - offset);
    const auto wanted = static_cast<std::size_t>(std::min<std::int64_t>(left, kRecordLength));
    if (wanted > 0) got = file.ReadAt(offset, std::span(RecordBuffer.bytes.data(), wanted));
  } catch (const SystemError& failure) {
    Rethrow(failure, "reading", n);
  }
  std::fill(RecordBuffer.bytes.begin() + static_cast<std::ptrdiff_t>(got), RecordBuffer.bytes.end(),
            std::uint8_t{0});
  atEndOfData = got < static_cast<std::size_t>(kRecordLength);
}

namespace {

// `record` as record n. A record written past the end of the data completes what lies before it
// with blanks, in the same write: a partial last record becomes a whole one, kept as it was with
// blanks after it.
void WriteRecordBytes(std::int32_t n, const ItemRecord& record) {
  RecordFile& file = File("writing");
  const std::int64_t offset = RecordOffset(n, "writing");
  try {
    if (offset <= knownLength) {
      file.WriteAt(offset, record.bytes);
    } else {
      std::vector<std::uint8_t> bytes(static_cast<std::size_t>(offset - knownLength), ' ');
      bytes.insert(bytes.end(), record.bytes.begin(), record.bytes.end());
      file.WriteAt(knownLength, bytes);
    }
  } catch (const SystemError& failure) {
    Rethrow(failure, "writing", n);
  }
  knownLength = std::max(knownLength, offset + kRecordLength);
}

// RecordBuffer into free slot n: the record goes in under the empty mark, and its first byte
// after it, on its own. A write the program is killed in the middle of (kill -9, which the kernel
// lets cut a write short between two pages) or that fails part-way leaves the slot empty,
// however much of it was written, and never a record that is part typed; a write of one byte is
// never cut. A file it lengthened is then one empty record longer, the next store's slot.
void WriteIntoFreeSlot(std::int32_t n) {
  ItemRecord marked = RecordBuffer;
  marked.bytes[0] = EmptyMark;
  WriteRecordBytes(n, marked);
  if (RecordBuffer.bytes[0] == EmptyMark) return;
  try {
    File("writing").WriteAt(RecordOffset(n, "writing"), std::span(RecordBuffer.bytes).first(1));
  } catch (const SystemError& failure) {
    Rethrow(failure, "writing", n);
  }
}

}  // namespace

void WriteRecord(std::int32_t n) {
  WriteRecordBytes(n, RecordBuffer);
}

bool AtEndOfData() {
  return atEndOfData;
}

bool IsEmptyRecord() {
  return RecordBuffer.bytes[0] == EmptyMark;
}

std::span<const std::uint8_t> HeldRecords(std::int32_t n) {
  if (!openFile || n < 1 || n > RecordCapacity) return {};
  const std::int64_t offset = static_cast<std::int64_t>(n - 1) * kRecordLength;
  const std::int64_t end =
      std::min(knownLength, static_cast<std::int64_t>(RecordCapacity) * kRecordLength);
  if (end - offset < kRecordLength) return {};
  const std::span<const std::uint8_t> held = openFile->Held(offset);
  const auto bytes = std::min(held.size(), static_cast<std::size_t>(end - offset));
  return held.first(bytes - bytes % kRecordLength);
}

void TakeHeldRecord(std::span<const std::uint8_t> record) {
  std::copy_n(record.begin(), kRecordLength, RecordBuffer.bytes.begin());
  atEndOfData = false;
}

// From the last record already examined, reads on until an empty record or the end of the data;
// the result is that empty record, or the append position: the first record the count does not
// hold. A partial last record that the count holds is shown and printed like any other, so it is
// kept and the append position is after it; a shorter tail is overwritten. The scan never goes
// past the capacity: a file longer than that (however long) gives RecordCapacity + 1 once record
// 32000 has been read. The records read ahead with a record are looked at where they lie, the
// last one looked at left in RecordBuffer; F10 and the screen are served between such blocks, as
// in every long scan, except under the store lock.
std::int32_t FindFreeSlot(std::int32_t p) {
  const std::int64_t counted = RecordCountOf(knownLength);
  if (AtEndOfData() && p > counted) return p;
  while (p < RecordCapacity) {
    ++p;
    ReadRecord(p);
    if (IsEmptyRecord() || (AtEndOfData() && p > counted)) return p;
    const std::span<const std::uint8_t> held = HeldRecords(p + 1);
    for (std::size_t at = 0; at < held.size(); at += kRecordLength) {
      ++p;
      if (held[at] == EmptyMark || at + kRecordLength == held.size()) {
        TakeHeldRecord(held.subspan(at, kRecordLength));
        if (IsEmptyRecord()) return p;
      }
    }
    if (!storing) S().ServicePoint();
  }
  return RecordCapacity + 1;
}

std::int32_t StoreInFreeSlot(std::int32_t scanStart) {
  StoreLock lock;
  const ItemRecord typed = RecordBuffer;
  atEndOfData = false;
  // A file shorter now than where the scan had got to was written over (a copy put in its place):
  // its free slots are looked for from the start, so the record lands in the file as it is, and
  // never past its end.
  const bool anew = lock.reopened || scanStart > RecordCountOf(knownLength);
  const std::int32_t slot = FindFreeSlot(anew ? 0 : scanStart);
  RecordBuffer = typed;
  if (slot <= RecordCapacity) WriteIntoFreeSlot(slot);
  lock.Stored();
  return slot;
}

bool RewriteRecordIfUnchanged(std::int32_t n, const ItemRecord& shown) {
  StoreLock lock;
  const ItemRecord wanted = RecordBuffer;
  ReadRecord(n);
  const bool unchanged = RecordBuffer.bytes == shown.bytes;
  RecordBuffer = unchanged ? wanted : shown;
  if (unchanged) WriteRecord(n);
  lock.Stored();
  return unchanged;
}

DataFileGuard::~DataFileGuard() noexcept(false) {
  if (std::uncaught_exceptions() == failuresInFlight_) {
    CloseDataFile();
    return;
  }
  try {
    CloseDataFile();
  } catch (const SystemError&) {
    // The failure already on its way out is the one to report.
  }
}

}  // namespace songbin
