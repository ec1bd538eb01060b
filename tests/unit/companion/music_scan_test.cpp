// songbin-csv scan on small made files (the real encoders' files are the command test's): the
// progress line and what follows it, the folders of one album's discs, long and refused titles.
#include "companion/music_scan.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>

#include "support/music_files.h"
#include "support/temp_dir.h"

namespace songbin::companion {
namespace {

namespace fs = std::filesystem;
using testing::MusicTagsOf;

// Writes small MP3 files with chosen tags under a temporary folder, runs ScanMusic on it and
// checks the status, the text sent to the error stream and the records in the data file. Put fills
// the music folder, Options points a scan at it and at MUSIC1.DAT, and Records cuts that file back
// into readable lines. GoogleTest makes a new fixture object for each test, so files and records
// add up within a test but not between tests.
class MusicScan : public ::testing::Test {
 protected:
  void Put(const std::string& path, const MusicTagsOf& tags) {
    fs::create_directories((temp_.path() / "music" / path).parent_path());
    temp_.Write("music/" + path, testing::Mp3File(tags, 1024));
  }
  ScanOptions Options() const {
    ScanOptions options;
    options.folder = temp_.Path("music");
    options.batch.dataPath = temp_.Path("MUSIC1.DAT");
    return options;
  }
  // The records stored, a line each: "Title | Artist | Release Year | Style | Format".
  std::string Records() const {
    const std::string bytes = temp_.Read("MUSIC1.DAT");
    std::string lines;
    // A record is 360 bytes, and five of its 60-byte fields are shown: the Format of the second
    // record starts at 360 + 4 * 60 = 600. A last piece shorter than a record is left out.
    for (std::size_t at = 0; at + 360 <= bytes.size(); at += 360) {
      for (int field = 0; field < 5; ++field) {
        std::string text = bytes.substr(at + 60 * static_cast<std::size_t>(field), 60);
        // For a field of blanks only, find_last_not_of gives npos, and npos + 1 wraps to 0, so the
        // whole text is erased.
        text.erase(text.find_last_not_of(' ') + 1);
        lines += (field == 0 ? "" : " | ") + text;
      }
      lines += "\n";
    }
    return lines;
  }
  testing::TempDir temp_;
};

TEST_F(MusicScan, TheProgressLineIsRedrawnAndErasedBeforeTheReportAndNeverWhenQuiet) {
  Put("A/1.mp3", {"First", "", "Artist", "", "", ""});
  Put("B/1.mp3", {"Second", "", "Artist", "", "", ""});
  ScanOptions options = Options();
  options.progress = true;
  // With no time between redraws both albums must appear; with a longer interval the expected text
  // would depend on the clock.
  options.progressEvery = std::chrono::milliseconds(0);
  options.width = 200;
  std::ostringstream err;
  ASSERT_EQ(ScanMusic(options, err), 0) << err.str();
  const std::string folder = temp_.Path("music");
  // The redraws use a carriage return and no newline, so the first newline ends the first line of
  // the report.
  EXPECT_EQ(err.str().substr(0, err.str().find('\n') + 1),
            "\r1 music file, 1 album: " + folder + "/A\x1b[K" +  //
                "\r2 music files, 2 albums: " + folder + "/B\x1b[K" + "\r\x1b[Ksongbin-csv: " +
                folder + ": 2 music files read, 2 tracks made 2 albums\n");

  // The options still ask for progress, so it is the quiet verbosity that must keep the line away.
  options.batch.verbosity = Verbosity::kQuiet;
  options.batch.dataPath = temp_.Path("QUIET.DAT");
  std::ostringstream quiet;
  ASSERT_EQ(ScanMusic(options, quiet), 0) << quiet.str();
  EXPECT_EQ(quiet.str().find('\r'), std::string::npos) << quiet.str();
}

TEST_F(MusicScan, DiscFoldersHoldOneAlbumAndOtherFoldersTheirOwn) {
  for (const char* folder : {"Live/CD1", "Live/cd 2", "Live/Disc_3", "Live/DISK-4"})
    Put(std::string(folder) + "/1.mp3", {"Live", "", "Band", "", "2001", "Rock"});
  // "CDs" has no number and "Disc 1 bonus" has text after it, so neither counts as a disc of
  // Other; the years tell the two records apart.
  Put("Other/CDs/1.mp3", {"Live", "", "Band", "", "2002", ""});
  Put("Other/Disc 1 bonus/1.mp3", {"Live", "", "Band", "", "2003", ""});
  std::ostringstream err;
  ASSERT_EQ(ScanMusic(Options(), err), 0) << err.str();
  EXPECT_EQ(Records(),
            "Live | Band | 2001 | Rock | MP3\n"
            "Live | Band | 2002 |  | MP3\n"
            "Live | Band | 2003 |  | MP3\n");
}

TEST_F(MusicScan, ALongTitleIsCutAndReportedAndAMarkedTitleRefusesTheScan) {
  const std::string longTitle(70, 'x');
  Put("Long/1.mp3", {longTitle, "", "Artist", "", "", ""});
  std::ostringstream err;
  ASSERT_EQ(ScanMusic(Options(), err), 0) << err.str();
  EXPECT_EQ(Records(), std::string(60, 'x') + " | Artist |  |  | MP3\n");
  EXPECT_NE(err.str().find("Long/1.mp3: Title cut to 60 characters\n"), std::string::npos)
      << err.str();

  // The long title's file is still in the folder, so this scan meets both albums, and the one
  // refused title keeps the data file as it was.
  Put("Marked/1.mp3", {"\u25A0 Removed?", "", "Artist", "", "", ""});
  std::ostringstream refused;
  EXPECT_EQ(ScanMusic(Options(), refused), 1);
  EXPECT_NE(refused.str().find("Marked/1.mp3: bad album: Title begins with \"\u25A0\""),
            std::string::npos)
      << refused.str();
  EXPECT_EQ(Records(), std::string(60, 'x') + " | Artist |  |  | MP3\n");
  ScanOptions options = Options();
  // The marked album is left out as bad and the long one as existing, matched by its title as cut
  // to 60, so the scan succeeds and adds nothing.
  options.batch.skipBad = true;
  options.batch.skipExisting = true;
  std::ostringstream skipped;
  EXPECT_EQ(ScanMusic(options, skipped), 0) << skipped.str();
  EXPECT_EQ(Records(), std::string(60, 'x') + " | Artist |  |  | MP3\n");
}

}  // namespace
}  // namespace songbin::companion
