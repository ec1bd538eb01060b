#pragma once
// The data file: a flat file of 360-byte records, six blank-padded 60-byte fields each, no
// header. Record n occupies bytes (n-1)*360 .. n*360-1. At most one data file is open at a time;
// every operation that uses it opens and closes it on every way out (DataFileGuard).
#include <array>
#include <cstdint>
#include <exception>
#include <span>
#include <string>
#include <string_view>

namespace songbin {

inline constexpr int kFieldLength = 60;
inline constexpr int kFieldCount = 6;
inline constexpr int kRecordLength = kFieldLength * kFieldCount;  // 360
inline constexpr std::int16_t RecordCapacity = 32000;
inline constexpr std::uint8_t EmptyMark = 254;
// The Title a removed record is written with (its other fields blank): the mark, then " Empty".
inline constexpr char kRemovedTitle[] = "\xFE Empty";
// The data file of the start directory, current when no other is chosen.
inline constexpr char kDefaultDataFile[] = "MUSIC1.DAT";

// Whether a Title marks its record empty: its first character after any leading blanks is the
// mark (the search reads a Title without its leading blanks).
bool TitleMarksEmpty(std::string_view title);

enum Field { kTitle = 0, kArtist, kReleaseYear, kStyle, kFormat, kValue };

struct ItemRecord {
  std::array<std::uint8_t, kRecordLength> bytes{};

  // All 60 bytes of a field, trailing blanks included.
  std::string FieldText(int field) const;
  // The field without its trailing blanks, as a view of the record's bytes.
  std::string_view FieldTrimmed(int field) const;
  // Stores at most the first 60 bytes of `text`, padding with blanks.
  void SetField(int field, std::string_view text);
  // Every field blank.
  void Clear();
};
static_assert(sizeof(ItemRecord) == kRecordLength);

// Shared state (start-up values from ResetDataFileState).
extern ItemRecord RecordBuffer;
extern std::string CurrentFile;      // the path used to open the data file
extern std::string CurrentFileName;  // the name shown
extern std::array<std::string, kFieldCount> FieldNames;
extern std::string DatabaseTitle;

void ResetDataFileState();

// Closes the data file if open, then opens CurrentFile (created empty when missing) for reading
// and writing.
void OpenDataFile();
// The same for work that only reads (printing, counting, the search scan): a file that may not
// be written is opened for reading, and only a write to it fails (Permission denied).
void OpenDataFileForReading();
void CloseDataFile();
bool DataFileOpen();
// Length / 360, a half going to the even neighbour. A file too long to count in 16 bits
// (more than 32767 records, far beyond the capacity) counts 32767.
std::int16_t CountRecords();
// The same count for a file of `length` bytes, without a cap.
std::int64_t RecordCountOf(std::int64_t length);
// Reads record n into RecordBuffer; a short read zero-fills the rest and sets AtEndOfData.
void ReadRecord(std::int32_t n);
// Writes RecordBuffer as record n (n = count + 1 appends).
void WriteRecord(std::int32_t n);
bool AtEndOfData();
bool IsEmptyRecord();
// Records n, n + 1 ... as far as the open file already holds them in memory (read ahead with an
// earlier record), whole, within its known length and the capacity: kRecordLength bytes each, or
// none. Nothing is read, so a scan looks at a block of records for the price of one read; the
// bytes stay valid until the next call of the data file.
std::span<const std::uint8_t> HeldRecords(std::int32_t n);
// Makes one record of those HeldRecords gave the record read, as ReadRecord would have.
void TakeHeldRecord(std::span<const std::uint8_t> record);
// From scan position p: the first empty record after p, else the append position (past a
// counted partial last record); RecordCapacity + 1 when there is no room within the capacity.
std::int32_t FindFreeSlot(std::int32_t p);

// Storing while other programs may have the file open too. Each store takes the store lock
// (storage/file_lock.h) for its own moment, after the file is opened again should its name now
// hold another file (one replaced behind the program's back), and looks at the file as it is then.
//
// RecordBuffer into the first free slot from scan position `scanStart` on, found at the moment it
// is stored, so that records another program stored meanwhile are kept; in a file opened again
// the scan starts from the first record. Returns the slot, or RecordCapacity + 1 when there is no
// room (nothing written).
std::int32_t StoreInFreeSlot(std::int32_t scanStart);
// RecordBuffer as record n, only when record n still holds `shown` (the record as it was read to
// be shown); false, with nothing written and RecordBuffer put back to `shown`, when another
// program changed it meanwhile.
bool RewriteRecordIfUnchanged(std::int32_t n, const ItemRecord& shown);

// The number a Value text reads as: blanks skipped, sign, digits, one point; else 0.
double RecordValue(std::string_view text);
// What a Value text adds to a money total: its value in ten-thousandths, rounded to the nearest
// (a half to the even neighbour), or the nearest a 64-bit count holds.
std::int64_t MoneyUnits(std::string_view valueText);
// total + units, or the nearest a 64-bit count holds: the running money total of the browser.
std::int64_t AddMoney(std::int64_t total, std::int64_t units);

// Closes the data file when the scope ends, however it ends. Left normally, a file that cannot be
// closed (its records not flushed to the disk) is a failure like any other and is thrown; left by
// a failure, the file is closed quietly so that the first failure is the one reported.
class DataFileGuard {
 public:
  DataFileGuard() = default;
  DataFileGuard(const DataFileGuard&) = delete;
  DataFileGuard& operator=(const DataFileGuard&) = delete;
  ~DataFileGuard() noexcept(false);

 private:
  int failuresInFlight_ = std::uncaught_exceptions();
};

}  // namespace songbin
