// A batch of records whose origins are files on disk, as a folder's music files give them: the
// report names each by its path, calls them by the batch's own noun, and stores them as import
// stores rows.
#include "companion/record_batch.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "support/record_bytes.h"
#include "support/temp_dir.h"

namespace songbin::companion {
namespace {

using testing::RecordBytes;

// Runs the same four records through a RecordBatch twice, first as a dry run and then storing
// them, and compares the whole report both times. Made builds a record with its changes and
// faults, Add hands it to the batch with its origin, and Finish ends the batch and gives the
// status. The dry run has to come first: both runs expect to find the one record that was in the
// data file at the start.
BatchRecord Made(const std::string& title, const std::string& artist, const std::string& year,
                 std::vector<Change> changes = {}, std::vector<std::string> faults = {}) {
  BatchRecord made;
  made.record.Clear();
  made.record.SetField(kTitle, title);
  made.record.SetField(kArtist, artist);
  made.record.SetField(kReleaseYear, year);
  made.changes = std::move(changes);
  made.faults = std::move(faults);
  return made;
}

TEST(RecordBatch, RecordsFromFilesAreNamedByTheirPathsAndStoredAllTogether) {
  testing::TempDir dir("record-batch");
  const std::string data = dir.Path("MUSIC1.DAT");
  const std::string before = RecordBytes("Item 1", "Artist", "1970");
  dir.Write("MUSIC1.DAT", before);
  // The texts the origins view live as long as the batch, as a scan's list of albums does.
  const std::vector<std::string> paths = {"music/Item", "music/Blue", "music/Blue (2)",
                                          "music/loose.mp3"};
  const Change replaced{"Style: characters replaced", "Style: \"\xC3\xA9\" became \"e\""};
  // One album matches the record in the file, one is new, one repeats the album before it and one
  // has a fault. Only the faulty one is left out, because skipBad is set and skipExisting is not.
  const std::vector<BatchRecord> made = {
      Made("Item 1", "Artist", "1970"), Made("Blue", "Miles", "1959", {replaced}),
      Made("Blue", "Miles", "1959", {replaced}), Made("", "", "", {}, {"no album tag"})};

  for (const bool dryRun : {true, false}) {
    SCOPED_TRACE(dryRun ? "dry run" : "stored");
    BatchOptions options;
    options.dataPath = data;
    options.source = "music";
    options.noun = {"album", "albums"};
    options.dryRun = dryRun;
    options.skipBad = true;
    std::ostringstream err;
    RecordBatch batch(options, err);
    batch.Open(made.size());
    for (std::size_t i = 0; i < made.size(); ++i) batch.Add({paths[i], 0}, made[i]);
    EXPECT_EQ(batch.Finish(), 0);

    const std::string shown =
        "Artist \"Miles\", Release Year \"1959\", Style \"\", Format \"\", "
        "Value \"\"";
    // The fault is reported first although its album was added last. The two equal changes are
    // folded into one line that names the first place.
    std::string expected =
        "songbin-csv: music/loose.mp3: bad album: no album tag\n"
        "songbin-csv: music/Item: \"Item 1\" by \"Artist\" matches record 1 of " +
        data +
        "\n"
        "songbin-csv: music: 2 albums: Style: characters replaced (first at music/Blue: Style: "
        "\"\xC3\xA9\" became \"e\"; --verbose lists every one)\n"
        "songbin-csv: music/Blue (2): \"Blue\" by \"Miles\" repeats music/Blue\n";
    // The numbers start at 2 because the data file already holds one record.
    if (dryRun)
      expected +=
          "songbin-csv: the first records as they will be stored:\n"
          "songbin-csv:   record 2 (music/Item): Title \"Item 1\", Artist \"Artist\", Release "
          "Year \"1970\", Style \"\", Format \"\", Value \"\"\n"
          "songbin-csv:   record 3 (music/Blue): Title \"Blue\", " +
          shown +
          "\n"
          "songbin-csv:   record 4 (music/Blue (2)): Title \"Blue\", " +
          shown + "\n";
    // The four albums read are the three added and the one skipped; the matching and the repeated
    // album are among those added.
    expected += "songbin-csv: 1 album matches a record already in " + data +
                "; --skip-existing leaves them out\n"
                "songbin-csv: 1 album repeats an earlier album (same Title, Artist and Release "
                "Year); --skip-existing leaves them out\n"
                "songbin-csv: " +
                data +
                ": 4 albums read, 3 records added, 0 slots reused, 0 fields cut, 0 characters "
                "transliterated, 1 album skipped" +
                (dryRun ? " (dry run: nothing written)" : "") + "\n";
    EXPECT_EQ(err.str(), expected);
  }
  // The three records follow the old one once, so the dry run wrote nothing and only the second
  // run stored them.
  EXPECT_EQ(dir.Read("MUSIC1.DAT"), before + RecordBytes("Item 1", "Artist", "1970") +
                                        RecordBytes("Blue", "Miles", "1959") +
                                        RecordBytes("Blue", "Miles", "1959"));
}

}  // namespace
}  // namespace songbin::companion
