// What an import or an export keeps of the file it replaces: owner, group, mode, links and their
// target, a name of any length; the locks it shares with the program; and nothing left behind by a
// command killed part-way.
#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <random>
#include <set>
#include <sstream>
#include <thread>

#include "companion/export_records.h"
#include "companion/import_csv.h"
#include "storage/file_lock.h"
#include "support/record_bytes.h"
#include "support/temp_dir.h"

namespace songbin::companion {
namespace {

namespace fs = std::filesystem;
using testing::RecordBytes;
using testing::RecordsBytes;

class ReplacedFile : public ::testing::Test {
 protected:
  std::string Path(const std::string& name) const { return temp_.Path(name); }
  std::string Read(const std::string& name) const { return temp_.Read(name); }
  void Write(const std::string& name, const std::string& bytes) const { temp_.Write(name, bytes); }

  // Imports one row titled `title` into `data`; the exit status, the messages in err_.
  int Import(const std::string& data, const std::string& title = "New", double wait = 0) {
    Write("in.csv", "Title\n" + title + "\n");
    ImportOptions options;
    options.csvPath = Path("in.csv");
    options.dataPath = Path(data);
    options.waitSeconds = wait;
    err_.str("");
    return ImportCsv(options, err_);
  }
  // The names in the directory, apart from the CSV file.
  std::set<std::string> Names() const {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(temp_.path()))
      if (entry.path().filename() != "in.csv") names.insert(entry.path().filename().string());
    return names;
  }
  static bool Root() { return ::geteuid() == 0; }

  testing::TempDir temp_{"songbin-replaced"};
  std::ostringstream err_;
};

TEST_F(ReplacedFile, OwnerGroupAndModeAreKept) {
  if (!Root()) GTEST_SKIP() << "giving a file to another owner needs root";
  Write("MUSIC1.DAT", RecordsBytes(1));
  ASSERT_EQ(::chown(Path("MUSIC1.DAT").c_str(), 12345, 23456), 0);
  ASSERT_EQ(::chmod(Path("MUSIC1.DAT").c_str(), 0640), 0);
  ASSERT_EQ(Import("MUSIC1.DAT"), 0) << err_.str();
  struct stat st {};
  ASSERT_EQ(::stat(Path("MUSIC1.DAT").c_str(), &st), 0);
  EXPECT_EQ(st.st_uid, 12345u);
  EXPECT_EQ(st.st_gid, 23456u);
  EXPECT_EQ(st.st_mode & 07777, 0640u);
  EXPECT_EQ(Read("MUSIC1.DAT"), RecordsBytes(1) + RecordBytes("New"));
}

// A member of the file's group may write it, but a file it made would be its own: refused, the
// file as it was and nothing left beside it. Run as an ordinary user (uid 12345) in a child.
TEST_F(ReplacedFile, AnOwnerThatCannotBeKeptIsRefusedBeforeAnythingIsWritten) {
  if (!Root()) GTEST_SKIP() << "running as another user needs root";
  Write("MUSIC1.DAT", RecordsBytes(1));
  ASSERT_EQ(::chown(Path("MUSIC1.DAT").c_str(), 54321, 12345), 0);
  ASSERT_EQ(::chmod(Path("MUSIC1.DAT").c_str(), 0664), 0);
  ASSERT_EQ(::chmod(temp_.path().c_str(), 0777), 0);
  Write("in.csv", "Title\nNew\n");
  const pid_t child = ::fork();
  if (child == 0) {
    if (::setgroups(0, nullptr) != 0 || ::setresgid(12345, 12345, 12345) != 0 ||
        ::setresuid(12345, 12345, 12345) != 0)
      _exit(99);
    ImportOptions options;
    options.csvPath = Path("in.csv");
    options.dataPath = Path("MUSIC1.DAT");
    std::ostringstream err;
    const int status = ImportCsv(options, err);
    _exit(status == 1 && err.str().find("belongs to user 54321") != std::string::npos ? 0 : 1);
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "not refused with the owner named (99: no ordinary user)";
  EXPECT_EQ(Read("MUSIC1.DAT"), RecordsBytes(1));
  EXPECT_EQ(Names(), std::set<std::string>{"MUSIC1.DAT"});
}

// A symbolic link stays a link and its target gets the records; a dangling one makes its target.
TEST_F(ReplacedFile, ASymbolicLinkIsFollowedToItsTarget) {
  for (const bool dangling : {false, true}) {
    SCOPED_TRACE(dangling ? "dangling" : "to a data file");
    fs::remove_all(Path("real"));
    fs::remove(Path("LINK.DAT"));
    fs::create_directory(Path("real"));
    if (!dangling) Write("real/TARGET.DAT", RecordsBytes(1));
    fs::create_symlink("real/TARGET.DAT", Path("LINK.DAT"));
    ASSERT_EQ(Import("LINK.DAT"), 0) << err_.str();
    EXPECT_TRUE(fs::is_symlink(Path("LINK.DAT")));
    EXPECT_EQ(Read("real/TARGET.DAT"), (dangling ? "" : RecordsBytes(1)) + RecordBytes("New"));
  }
}

// A link another user planted in a directory others may write is not followed, by an import or an
// export's output, whether it leads to a file or to a name in a directory only the user may write:
// refused, naming the link, with the file as it was and nothing made.
TEST_F(ReplacedFile, ALinkAnotherUserPlantedInASharedDirectoryIsRefused) {
  if (!Root()) GTEST_SKIP() << "a link of another user needs root";
  fs::create_directory(Path("shared"));
  ASSERT_EQ(::chmod(Path("shared").c_str(), 01777), 0);
  fs::create_directory(Path("private"));
  Write("private/SECRET.DAT", RecordsBytes(1));
  for (const bool exporting : {false, true}) {
    SCOPED_TRACE(exporting ? "export -o" : "import");
    const std::string link = Path(exporting ? "shared/out.csv" : "shared/MUSIC1.DAT");
    fs::create_symlink(Path(exporting ? "private/NEW.CSV" : "private/SECRET.DAT"), link);
    ASSERT_EQ(::lchown(link.c_str(), 12345, 12345), 0);
    int status = 0;
    if (exporting) {
      Write("DATA.DAT", RecordsBytes(1));
      ExportOptions options;
      options.dataPath = Path("DATA.DAT");
      options.outPath = link;
      std::ostringstream out;
      err_.str("");
      status = ExportRecords(options, out, err_);
    } else {
      status = Import("shared/MUSIC1.DAT");
    }
    EXPECT_EQ(status, 1);
    EXPECT_NE(err_.str().find(link + ", a symbolic link owned by user 12345 in a directory others "
                                     "may write, which is not followed"),
              std::string::npos)
        << err_.str();
  }
  EXPECT_EQ(Read("private/SECRET.DAT"), RecordsBytes(1));
  EXPECT_FALSE(fs::exists(Path("private/NEW.CSV")));
}

TEST_F(ReplacedFile, AFileWithOtherHardLinksIsRefused) {
  Write("MUSIC1.DAT", RecordsBytes(1));
  fs::create_hard_link(Path("MUSIC1.DAT"), Path("ALSO.DAT"));
  EXPECT_EQ(Import("MUSIC1.DAT"), 1);
  EXPECT_NE(err_.str().find("MUSIC1.DAT has 1 other hard link, which replacing it would break"),
            std::string::npos)
      << err_.str();
  EXPECT_EQ(Read("ALSO.DAT"), RecordsBytes(1));
  EXPECT_EQ(fs::hard_link_count(Path("MUSIC1.DAT")), 2u);
}

// Names up to the file system's 255 bytes, for the data file and for an export's output.
TEST_F(ReplacedFile, ANameOfAnyLengthTheFileSystemTakesWorks) {
  for (const std::size_t length : {250u, 255u}) {
    SCOPED_TRACE(length);
    const std::string name(length, 'n');
    fs::remove(Path(name));
    ASSERT_EQ(Import(name), 0) << err_.str();
    EXPECT_EQ(Read(name), RecordBytes("New"));
    std::ostringstream out, err;
    const std::string csv = std::string(length - 4, 'c') + ".csv";
    ASSERT_EQ(ExportRecords({Path(name), Path(csv)}, out, err), 0) << err.str();
    EXPECT_EQ(Read(csv).substr(0, 7), "Record,");
    fs::remove(Path(csv));
  }
}

// The program has the file open (its shared use lock), or another import is writing it (the
// exclusive one): the import is refused at once, naming the file and who has it; with --wait it
// goes on once the holder lets go.
TEST_F(ReplacedFile, AnImportWaitsForOrRefusesAFileInUse) {
  struct Case {
    LockMode held;
    const char* who;
  };
  for (const Case& c : {Case{LockMode::kShared, "SONGBIN has it open"},
                        Case{LockMode::kExclusive, "another songbin-csv is writing it"}}) {
    SCOPED_TRACE(c.who);
    Write("MUSIC1.DAT", RecordsBytes(1));
    const int holder = ::open(Path("MUSIC1.DAT").c_str(), O_RDWR);
    ASSERT_EQ(TryLockDescriptor(holder, LockByte::kUse, c.held), 0);
    EXPECT_EQ(Import("MUSIC1.DAT"), 1);
    EXPECT_NE(err_.str().find("MUSIC1.DAT is in use: " + std::string(c.who)), std::string::npos)
        << err_.str();
    EXPECT_NE(err_.str().find("nothing written"), std::string::npos) << err_.str();
    EXPECT_EQ(Read("MUSIC1.DAT"), RecordsBytes(1));
    std::thread letGo([holder] {
      std::this_thread::sleep_for(std::chrono::milliseconds(300));
      ::close(holder);
    });
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(Import("MUSIC1.DAT", "New", 10), 0) << err_.str();
    letGo.join();
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(250));
    EXPECT_EQ(Read("MUSIC1.DAT"), RecordsBytes(1) + RecordBytes("New"));
  }
}

// An import killed at any moment (SIGKILL, or SIGTERM) leaves the data file whole, old or new,
// and no copy behind it once the next import has run.
TEST_F(ReplacedFile, AKilledImportLeavesNothingBehind) {
  std::string csv = "Title,Artist\n";
  for (int row = 0; row < 20000; ++row) csv += "Row " + std::to_string(row) + ",Someone\n";
  Write("big.csv", csv);
  Write("MUSIC1.DAT", RecordsBytes(3));
  std::mt19937 random(12);
  int killedWhileWorking = 0;
  for (int run = 0; run < 30; ++run) {
    const int signal = run % 2 == 0 ? SIGKILL : SIGTERM;
    const pid_t child = ::fork();
    if (child == 0) {
      ImportOptions options;
      options.csvPath = Path("big.csv");
      options.dataPath = Path("MUSIC1.DAT");
      std::ostringstream err;
      _exit(ImportCsv(options, err));
    }
    std::this_thread::sleep_for(std::chrono::microseconds(random() % 150000));
    ::kill(child, signal);
    int status = 0;
    ::waitpid(child, &status, 0);
    killedWhileWorking += WIFSIGNALED(status);
    const std::size_t size = Read("MUSIC1.DAT").size();
    ASSERT_EQ(size % 360, 0u) << "a torn data file after run " << run;
    Write("MUSIC1.DAT", RecordsBytes(3));
  }
  EXPECT_GT(killedWhileWorking, 0) << "no run was killed while it worked";
  ASSERT_EQ(Import("MUSIC1.DAT"), 0) << err_.str();
  EXPECT_EQ(Names(), (std::set<std::string>{"MUSIC1.DAT", "big.csv"}));
}

// Copies left by killed commands are removed by the next. Only what is plainly one goes: not one a
// live command holds, nor a data file a window has open under a temporary's name, nor a name of
// another form, nor another user's.
TEST_F(ReplacedFile, StaleCopiesAreSweptAndNothingElse) {
  Write("MUSIC1.DAT", RecordsBytes(1));
  const std::set<std::string> kept = {".songbin-csv-alive0000000", ".songbin-csv-window000000",
                                      ".songbin-csv-mybackup", ".songbin-csv-others000000"};
  for (const std::string& name : kept) Write(name, RecordsBytes(2));
  Write(".songbin-csv-stale0000000", RecordsBytes(1000));
  const int live = ::open(Path(".songbin-csv-alive0000000").c_str(), O_RDWR);
  ASSERT_EQ(TryLockDescriptor(live, LockByte::kUse, LockMode::kExclusive), 0);
  const int window = ::open(Path(".songbin-csv-window000000").c_str(), O_RDWR);
  ASSERT_EQ(TryLockDescriptor(window, LockByte::kUse, LockMode::kShared), 0);
  const bool others =
      Root() && ::chown(Path(".songbin-csv-others000000").c_str(), 12345, 12345) == 0;
  ASSERT_EQ(Import("MUSIC1.DAT"), 0) << err_.str();
  ::close(live);
  ::close(window);
  std::set<std::string> expected = kept;
  expected.insert("MUSIC1.DAT");
  if (!others) expected.erase(".songbin-csv-others000000");
  EXPECT_EQ(Names(), expected);
}

}  // namespace
}  // namespace songbin::companion
