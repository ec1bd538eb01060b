#pragma once
// One batch of records into a data file, as a songbin-csv command that adds records stores them:
// the way in (a CSV file's rows, a folder's music files) is a source that makes the records and
// a reader that hands them to the batch; the batch does the rest, the same for every way in.
//
// What the batch promises:
//   - the data file is held for the whole of the work (storage/file_image.h): read under the
//     store lock and let go on a dry run, else locked against the program and other commands
//     until the batch goes, and waited for up to `waitSeconds` while another has it;
//   - all or nothing: the records go into an image of the data file in memory, each where the
//     program's entry form would put it (free slots first, then at the end), and the data file is
//     replaced in one piece at Finish, only when no record was bad (or --skip-bad) and it is not
//     a dry run;
//   - each record is checked against the records of the data file and the batch's earlier
//     records (companion/same_items.h: the same Title, Artist and Release Year); it is named in
//     the report, and left out with skipExisting;
//   - the report (companion/batch_report.h): the faults of each bad record as they are met, the
//     changes grouped by their kind (or every one, or none, by the verbosity), on a dry run the
//     first records as they will be stored, then the summary line, which names the data file.
//
// Use: make the batch (nothing is touched yet; its Report() serves the reader's own messages),
// Open() it, Add() each record with its origin (or Bad() what could not be made a record), and
// Finish(). A failure is thrown (SystemError, std::runtime_error) and leaves the data file as it
// was; the command reports it (companion/command_failure.h).
#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "companion/batch_report.h"
#include "companion/headless_storage.h"
#include "companion/same_items.h"
#include "datafile/data_file.h"
#include "storage/file_image.h"

namespace songbin::companion {

// One record as a source made it, with what was changed to make it and what makes it unfit to
// store.
struct BatchRecord {
  ItemRecord record;
  std::vector<Change> changes;
  std::vector<std::string> faults;  // empty for a record fit to store
  int fieldsCut = 0;
  int transliterated = 0;
  std::string currency;  // of its Value, as the summary names it; empty when it names none
  // The slot our own export's Record column gives it, where the data file is empty; 0: wherever
  // the entry form would put it.
  std::int32_t place = 0;
};

struct BatchOptions {
  std::string dataPath = kDefaultDataFile;
  std::string source;        // what the records come from as a whole: the CSV file, the folder
  Noun noun{"row", "rows"};  // what one of them is called in the report
  bool dryRun = false;
  bool skipBad = false;       // a bad record is left out, and the others are stored
  bool skipExisting = false;  // a record already in the data file or the batch is left out
  double waitSeconds = 0;     // how long to wait for the data file while another program has it
  bool noLock = false;        // a file system without working locks is written all the same
  Verbosity verbosity = Verbosity::kNormal;
};

class RecordBatch {
 public:
  RecordBatch(BatchOptions options, std::ostream& err);
  RecordBatch(const RecordBatch&) = delete;
  RecordBatch& operator=(const RecordBatch&) = delete;

  // The report the batch writes, for the reader's own messages (about the source, before and
  // between the records).
  BatchReport& Report() { return report_; }
  const BatchOptions& Options() const { return options_; }

  // Holds the data file, learns its records and opens its image, with room for `expected` more
  // records (a guess: more are taken too). A data file of more records than it may hold is
  // refused.
  void Open(std::size_t expected);
  // The record made from `origin`: its faults make it bad; else its changes are reported, it is
  // checked for the same item, and stored unless it is left out. The origin's text is kept in
  // view until Finish.
  void Add(const Origin& origin, const BatchRecord& made);
  // Something at `origin` that should have been a record and is not: "bad row: what".
  void Bad(const Origin& origin, const std::string& what);
  // Whether the data file has been found full: a record offered since did not fit. The reader
  // then stops making records, and tells how many more there were.
  bool Full() const { return full_; }
  // `count` more records that the source holds and the data file has no room for.
  void DoNotFit(long long count);
  // `count` more rows read than records offered (a track list's rows, gathered into albums).
  void AlsoRead(long long count) { tally_.read += count; }
  // Closes the image, replaces the data file when all went well and anything is to be written,
  // and reports the summary. The exit status: 0 when the records are in (or would be, on a dry
  // run), 1 when nothing was written because of a bad record.
  int Finish();

 private:
  struct Tally {
    long long read = 0;  // the records offered, bad ones too
    long long added = 0;
    long long reused = 0;
    long long fieldsCut = 0;
    long long transliterated = 0;
    long long bad = 0;
    long long inFile = 0;    // records that match a record in the data file
    long long repeated = 0;  // records that match an earlier one of the batch
    long long overflow = 0;  // records that did not fit: the data file was full
  };

  void LearnRecordsInFile(const std::string& bytes);
  bool AlreadyThere(const Origin& origin, const ItemRecord& record);
  void Store(const Origin& origin, const BatchRecord& made);
  bool Place(const Origin& origin, const BatchRecord& made);
  void Stored(const Origin& origin, const BatchRecord& made, std::int32_t slot);
  int Summary(bool written);

  const BatchOptions options_;
  BatchReport report_;
  const std::string inFileKind_;
  const std::string repeatKind_;
  // Declared in the order they are made: the storage (which closes the image however the work
  // ends) is given back before the file is let go.
  std::optional<HeldFile> held_;
  bool existed_ = false;
  std::optional<HeadlessStorage> storage_;
  Tally tally_;
  std::int32_t scanPosition_ = 0;
  bool full_ = false;
  SameItems met_;
  std::vector<Origin> origins_;  // of each record offered, by the number SameItems keeps
  std::vector<std::string> preview_;
  std::vector<std::string> currencies_;  // of the records stored, each once, in the order met
  // Records go to the slots they name only in a data file that held none; by slot, the number
  // (SameItems') of the record that filled it, kNotPlaced for a slot none has.
  static constexpr std::int32_t kNotPlaced = -1;
  bool placing_ = false;
  bool toldNotPlaced_ = false;
  std::vector<std::int32_t> placedBy_;
};

}  // namespace songbin::companion
