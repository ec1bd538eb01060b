// One batch of records into a data file.
#include "companion/record_batch.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

#include "companion/text_convert.h"
#include "datafile/collection.h"

namespace songbin::companion {

namespace {

// Stores records one by one into an in-memory image of the data file, which replaces the real file
// in a single write at the end. Open reads the file, notes its records for the duplicate check and
// opens the image. Add then turns away faulty records, looks for the same item and picks a slot,
// and Finish closes the image, decides whether to write and reports. The counts in tally_ drive
// both that decision and the exit status. Slots are written through the shared RecordBuffer, and
// origins_ and met_ share one numbering of the records offered without faults.
constexpr int kRecordsShown = 3;  // the records a dry run shows

std::string Described(const ItemRecord& record) {
  std::string text;
  for (int field = 0; field < kFieldCount; ++field)
    text += (field == 0 ? "" : ", ") + FieldNames[field] + " " +
            Quoted(FieldToUtf8(record.FieldText(field)));
  return text;
}

std::string ShortItem(const ItemRecord& record) {
  return Quoted(FieldToUtf8(record.FieldText(kTitle))) + " by " +
         Quoted(FieldToUtf8(record.FieldText(kArtist)));
}

}  // namespace

// The initializers read options_, not the parameter, which has been moved from by then. This
// relies on options_ being declared before the members built from it.
RecordBatch::RecordBatch(BatchOptions options, std::ostream& err)
    : options_(std::move(options)),
      report_(options_.source, options_.noun, options_.verbosity, err),
      inFileKind_("match a record already in " + options_.dataPath),
      repeatKind_("repeat an earlier " + options_.noun.one) {}

void RecordBatch::Open(std::size_t expected) {
  held_.emplace(options_.dataPath,
                options_.dryRun ? HeldFile::Purpose::kReading : HeldFile::Purpose::kReplacing,
                options_.waitSeconds, options_.noLock);
  existed_ = held_->Image().existed;
  // The guess is capped at the capacity, so a huge one cannot reserve more than a full data file
  // would need.
  origins_.reserve(std::min<std::size_t>(expected, RecordCapacity));
  // The records are learned from the held bytes before TakeBytes hands those bytes to the storage
  // on the next step.
  LearnRecordsInFile(held_->Image().bytes);
  storage_.emplace(options_.dataPath, held_->TakeBytes(),
                   std::min<std::size_t>(expected, RecordCapacity) * kRecordLength);
  OpenDataFile();
  if (CountRecords() > RecordCapacity)
    throw std::runtime_error(CurrentFile + ": File too large (more than 32000 records)");
  // Decided once, before anything is stored: the count grows with the first record, and later ones
  // must still go to the slots they name.
  placing_ = CountRecords() == 0;
  // One entry more than the capacity, so that a slot number, which counts from 1, is the index
  // itself; entry 0 is not used.
  if (placing_) placedBy_.assign(static_cast<std::size_t>(RecordCapacity) + 1, kNotPlaced);
}

void RecordBatch::LearnRecordsInFile(const std::string& bytes) {
  // Whole records only: the division drops a partial record at the end of the file, and what lies
  // past the capacity is not learned.
  const std::size_t whole = std::min<std::size_t>(bytes.size() / kRecordLength, RecordCapacity);
  ItemRecord record;
  for (std::size_t n = 0; n < whole; ++n) {
    std::copy_n(bytes.data() + n * kRecordLength, kRecordLength, record.bytes.begin());
    // A record that starts with the mark is a free slot, not an item, so nothing can match it. Its
    // number is still counted: the record at index 4 is record 5 whether or not the ones before it
    // are free.
    if (record.bytes[0] == EmptyMark) continue;
    met_.Meet(record, true, static_cast<std::int32_t>(n + 1));
  }
}

void RecordBatch::Bad(const Origin& origin, const std::string& what) {
  report_.At(origin, "bad " + options_.noun.one + ": " + what);
  ++tally_.bad;
}

// A record that is the same item as a record of the data file or an earlier one of the batch:
// named, and left out with skipExisting.
bool RecordBatch::AlreadyThere(const Origin& origin, const ItemRecord& record) {
  // The number given is the size of origins_ before the push below, so it is the index this
  // record's origin gets. The origin is pushed for repeats too, or the later numbers would point
  // at the wrong origins.
  const std::optional<SameItems::Met> met =
      met_.Meet(record, false, static_cast<std::int32_t>(origins_.size()));
  origins_.push_back(origin);
  if (!met) return false;
  if (met->inDataFile) {
    ++tally_.inFile;
    report_.Changed(origin, inFileKind_, [&] {
      return ShortItem(record) + " matches record " + std::to_string(met->at) + " of " +
             options_.dataPath;
    });
  } else {
    ++tally_.repeated;
    report_.Changed(origin, repeatKind_, [&] {
      // For a repeat, `at` is an index into origins_, not a record number of the data file.
      const Origin& earlier = origins_[static_cast<std::size_t>(met->at)];
      return ShortItem(record) + " repeats " +
             (earlier.where == origin.where ? earlier.Place() : earlier.Shown());
    });
  }
  return true;
}

// A record stored in `slot`: counted, and kept for the dry run's view.
void RecordBatch::Stored(const Origin& origin, const BatchRecord& made, std::int32_t slot) {
  // The record goes through RecordBuffer, so whatever the buffer held about the slot is gone after
  // this line.
  RecordBuffer = made.record;
  WriteRecord(slot);
  // placedBy_ has entries only while placing. The last origin is this record's own, since
  // AlreadyThere pushed it just before; this also marks slots filled by records that named none.
  if (placing_)
    placedBy_[static_cast<std::size_t>(slot)] = static_cast<std::int32_t>(origins_.size() - 1);
  ++tally_.added;
  tally_.fieldsCut += made.fieldsCut;
  tally_.transliterated += made.transliterated;
  if (!made.currency.empty() &&
      std::find(currencies_.begin(), currencies_.end(), made.currency) == currencies_.end())
    currencies_.push_back(made.currency);
  if (preview_.size() < kRecordsShown)
    preview_.push_back("record " + std::to_string(slot) + " (" + origin.Place() +
                       "): " + Described(made.record));
}

// A record of our own export goes back to its slot, into a data file that held none: the slots
// before it that no record names are removed records, as they were. False when it names a slot it
// cannot have (it is then bad).
bool RecordBatch::Place(const Origin& origin, const BatchRecord& made) {
  // Store calls this only for a place above 0, and the capacity test comes before placedBy_ is
  // indexed, so the index is in range.
  const std::int32_t slot = made.place;
  if (slot > RecordCapacity) {
    Bad(origin, "Record " + std::to_string(slot) + " is past the last slot of a data file (32000)");
    return false;
  }
  if (const std::int32_t taken = placedBy_[static_cast<std::size_t>(slot)]; taken != kNotPlaced) {
    Bad(origin, "Record " + std::to_string(slot) + " is taken by " +
                    origins_[static_cast<std::size_t>(taken)].Place());
    return false;
  }
  // Fills the slots between the end of the data and the one named: with 2 records and slot 5,
  // slots 3 and 4 are written as removed first. With a slot inside the data the loop does not run.
  for (std::int32_t gap = CountRecords() + 1; gap < slot; ++gap) {
    RecordBuffer.Clear();
    RecordBuffer.SetField(kTitle, kRemovedTitle);
    WriteRecord(gap);
  }
  Stored(origin, made, slot);
  return true;
}

// Each record goes where the entry form would put it: FindFreeSlot carries its scan position from
// one record to the next. The data file stays open: it is the command's own image in memory.
void RecordBatch::Store(const Origin& origin, const BatchRecord& made) {
  if (made.place > 0) {
    if (placing_) {
      Place(origin, made);
      return;
    }
    if (!toldNotPlaced_)
      report_.Tell(options_.dataPath +
                   " holds records: the rows are added to them, not put in the slots their Record "
                   "column names (that is done in an empty data file)");
    toldNotPlaced_ = true;
  }
  // Once no slot was found, the scan is not tried again; each later record that names no slot is
  // just counted as overflow.
  if (!full_) {
    const std::int32_t slot = FindFreeSlot(scanPosition_);
    if (slot > RecordCapacity) {
      full_ = true;
    } else {
      // Asked before Stored, which overwrites the shared RecordBuffer that the search left behind.
      if (IsEmptyRecord()) ++tally_.reused;
      scanPosition_ = slot;
      Stored(origin, made, slot);
      return;
    }
  }
  ++tally_.overflow;
}

void RecordBatch::DoNotFit(long long count) {
  // Both counts grow together, so the summary's records read still include those the reader never
  // made.
  tally_.read += count;
  tally_.overflow += count;
}

void RecordBatch::Add(const Origin& origin, const BatchRecord& made) {
  ++tally_.read;
  if (!made.faults.empty()) {
    std::string what;
    // All the faults of one record are joined into one message, and the record counts once as bad
    // however many it has.
    for (const std::string& fault : made.faults) what += (what.empty() ? "" : "; ") + fault;
    Bad(origin, what);
    return;
  }
  for (const Change& change : made.changes) report_.Changed(origin, change);
  // AlreadyThere stands first because it must run for every record: it notes the item, pushes the
  // origin and reports the match even when repeats are stored. Swapping the two tests would break
  // the numbering.
  if (AlreadyThere(origin, made.record) && options_.skipExisting) return;
  Store(origin, made);
}

int RecordBatch::Summary(bool written) {
  report_.Flush();
  if (options_.dryRun && options_.verbosity != Verbosity::kQuiet && !preview_.empty()) {
    report_.Say("the first records as they will be stored:");
    for (const std::string& record : preview_) report_.Say("  " + record);
  }
  // Has to agree with the test in Finish. One bad record among 100 refuses them all unless skipBad
  // is set, and a dry run is refused in the same way, so its exit status tells what a real run
  // would do.
  const bool refused = tally_.bad + tally_.overflow > 0 && !options_.skipBad;
  const std::string& data = options_.dataPath;
  const Noun& noun = options_.noun;
  // The records past the capacity are one line, however many they are.
  if (tally_.overflow > 0)
    report_.Say(CountText(tally_.overflow) + " " +
                (tally_.overflow == 1 ? noun.one + " does" : noun.many + " do") +
                " not fit: a data file holds " + CountText(RecordCapacity) + " records; " +
                (refused ? "nothing written" : "left out"));
  if (!options_.skipExisting) {
    if (tally_.inFile > 0)
      report_.Tell(
          Counted(tally_.inFile, noun.one + " matches a record", noun.many + " match records") +
          " already in " + data + "; --skip-existing leaves them out");
    if (tally_.repeated > 0)
      report_.Tell(Counted(tally_.repeated, noun.one + " repeats", noun.many + " repeat") +
                   " an earlier " + noun.one +
                   " (same Title, Artist and Release Year); --skip-existing leaves them out");
  }
  if (currencies_.size() > 1 && !refused) {
    std::string named;
    for (std::size_t i = 0; i < currencies_.size(); ++i)
      named += (i == 0 ? "" : i + 1 == currencies_.size() ? " and " : ", ") + currencies_[i];
    report_.Tell("Values are in " + named + ": the total mixes currencies");
  }
  std::string line =
      data + ": " + Counted(tally_.read, noun.one, noun.many) + " read, " +
      Counted(refused ? 0 : tally_.added, "record", "records") + " added, " +
      Counted(refused ? 0 : tally_.reused, "slot", "slots") + " reused, " +
      Counted(tally_.fieldsCut, "field", "fields") + " cut, " +
      Counted(tally_.transliterated, "character", "characters") + " transliterated, " +
      Counted(refused ? 0 : tally_.bad + tally_.overflow, noun.one, noun.many) + " skipped";
  if (options_.skipExisting && tally_.inFile + tally_.repeated > 0)
    line += ", " + Counted(tally_.inFile + tally_.repeated, noun.one, noun.many) +
            " already there left out";
  if (refused && tally_.bad > 0)
    line += "; " + Counted(tally_.bad, "bad " + noun.one, "bad " + noun.many) +
            ": nothing written (--skip-bad imports the others)";
  else if (refused)
    line += "; nothing written (--skip-bad imports the " + noun.many + " that fit)";
  else if (options_.dryRun)
    line += " (dry run: nothing written)";
  else if (!written)
    line += " (unchanged)";
  report_.Say(line);
  return refused ? 1 : 0;
}

// The records were stored as they came; the data file is written once, here, when no record was
// bad.
int RecordBatch::Finish() {
  // The image is closed before it is taken from the storage below.
  CloseDataFile();
  if ((tally_.bad + tally_.overflow > 0 && !options_.skipBad) || options_.dryRun)
    return Summary(false);
  // A data file that did not exist is created even when no record was added; one that did exist is
  // left untouched in that case.
  const bool write = tally_.added > 0 || !existed_;
  if (write) held_->Replace(storage_->Image());
  return Summary(write);
}

}  // namespace songbin::companion
