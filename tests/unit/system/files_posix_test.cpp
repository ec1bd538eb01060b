// Record files on the real file system: positioned reads and writes, and real failures with the
// codes they must carry.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "storage/error.h"
#include "storage/files.h"
#include "support/temp_dir.h"
#include "system/posix.h"

namespace songbin {
namespace {

namespace fs = std::filesystem;

class PosixFiles : public ::testing::Test {
 protected:
  std::string Path(const std::string& name) const { return temp_.Path(name); }
  std::string Contents(const std::string& name) const { return temp_.Read(name); }
  static std::span<const std::uint8_t> Bytes(const std::string& s) {
    return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()};
  }
  // The code and the where of the failure `step` throws, or 0 when it throws none.
  template <typename F>
  ErrorCode CodeOf(F&& step, std::string* where = nullptr) {
    try {
      step();
    } catch (const SystemError& e) {
      if (where) *where = e.where();
      return e.code();
    }
    return 0;
  }

  std::unique_ptr<FileSystem> files_ = MakePosixFileSystem();
  testing::TempDir temp_{"songbin-files"};
  const fs::path& dir_ = temp_.path();
};

TEST(ErrorCodeFromErrno, MapsFileSystemFailuresOntoTheProgramsCodes) {
  const struct {
    int err;
    ErrorCode code;
  } cases[] = {
      {ENOSPC, 61},  {EFBIG, 61},  {EDQUOT, 61}, {ENAMETOOLONG, 64}, {EINVAL, 64},
      {EILSEQ, 64},  {EACCES, 70}, {EPERM, 70},  {EROFS, 70},        {ENOENT, 76},
      {ENOTDIR, 76}, {EIO, 57},    {EISDIR, 75}, {ESPIPE, 75},       {ENXIO, 68},
  };
  for (const auto& c : cases) EXPECT_EQ(ErrorCodeFromErrno(c.err), c.code) << "errno " << c.err;
}

TEST_F(PosixFiles, WritesGoStraightToTheFileAndReadBackAtTheirOffsets) {
  auto file = files_->OpenRecordFile(Path("A.DAT"));
  EXPECT_EQ(file->Length(), 0);
  file->WriteAt(0, Bytes("hello "));
  file->WriteAt(6, Bytes("world"));
  // Written and not yet closed, the bytes are already in the file.
  EXPECT_EQ(Contents("A.DAT"), "hello world");
  EXPECT_EQ(file->Length(), 11);
  std::vector<std::uint8_t> out(8, 0xAA);
  EXPECT_EQ(file->ReadAt(6, out), 5u);  // a short read near the end
  EXPECT_EQ(std::string(out.begin(), out.begin() + 5), "world");
  EXPECT_EQ(file->ReadAt(20, out), 0u);  // nothing at all past the end
  file->WriteAt(0, Bytes("J"));
  file->Close();
  file->Close();  // a second close does nothing
  EXPECT_EQ(Contents("A.DAT"), "Jello world");
}

TEST_F(PosixFiles, NamesAndPathsTheFileSystemRefusesGetTheirCodes) {
  fs::create_directory(dir_ / "SUB");
  std::ofstream(dir_ / "PLAIN") << "x";
  const struct {
    std::string path;
    ErrorCode code;
  } cases[] = {
      {"", codes::kBadFileName},
      {Path("BAD") + std::string(1, '\0') + "NAME", codes::kBadFileName},
      {Path(std::string(300, 'N')), codes::kBadFileName},
      {Path("SUB"), codes::kPathFileAccess},
      {Path("NOWHERE/MUSIC1.DAT"), codes::kPathNotFound},
      {Path("PLAIN/MUSIC1.DAT"), codes::kPathNotFound},
  };
  for (const auto& c : cases) {
    std::string where;
    EXPECT_EQ(CodeOf([&] { files_->OpenRecordFile(c.path); }, &where), c.code) << c.path;
    EXPECT_NE(where.find("opening"), std::string::npos) << where;
  }
  // The NUL did not open the shorter name instead.
  EXPECT_FALSE(fs::exists(dir_ / "BAD"));
}

// Run by the superuser, the child gives up its rights first, since permissions do not bind the
// superuser.
TEST_F(PosixFiles, AReadOnlyDirectoryRefusesANewFile) {
  fs::create_directory(dir_ / "RO");
  fs::permissions(dir_, fs::perms::owner_all | fs::perms::others_exec | fs::perms::group_exec);
  fs::permissions(dir_ / "RO", fs::perms::owner_read | fs::perms::owner_exec |
                                   fs::perms::others_read | fs::perms::others_exec);
  const std::string path = Path("RO/MUSIC1.DAT");
  const auto openAsAUser = [&] {
    if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(1);
    _exit(CodeOf([&] { files_->OpenRecordFile(path); }));
  };
  EXPECT_EXIT(openAsAUser(), ::testing::ExitedWithCode(codes::kPermissionDenied), "");
  EXPECT_FALSE(fs::exists(path));
}

// A file that may not be written (mode 444 here, as a read-only directory or disk) opens for
// reading when only reading is asked for; a write to it, or an open for writing, is refused.
// Run by the superuser, the child gives up its rights first.
TEST_F(PosixFiles, AFileThatMayNotBeWrittenOpensForReadingOnly) {
  std::ofstream(dir_ / "RO.DAT") << std::string(360, 'r');
  fs::permissions(dir_ / "RO.DAT",
                  fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  fs::permissions(dir_, fs::perms::owner_all | fs::perms::others_exec | fs::perms::group_exec);
  const std::string path = Path("RO.DAT");
  const auto asAUser = [&] {
    if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(1);
    if (CodeOf([&] { files_->OpenRecordFile(path); }) != codes::kPermissionDenied) _exit(2);
    auto file = files_->OpenRecordFile(path, FileAccess::kReadIfNotWritable);
    std::vector<std::uint8_t> out(360);
    if (file->Length() != 360 || file->ReadAt(0, out) != 360 || out[0] != 'r') _exit(3);
    std::string where;
    if (CodeOf([&] { file->WriteAt(0, Bytes("x")); }, &where) != codes::kPermissionDenied) _exit(4);
    if (where != "writing " + path) _exit(5);
    file->Close();
    // A file that is not there is not created when only reading is asked for in a directory
    // that may not be written: the refusal is the failure.
    const ErrorCode missing =
        CodeOf([&] { files_->OpenRecordFile(Path("NEW.DAT"), FileAccess::kReadIfNotWritable); });
    _exit(missing == codes::kPermissionDenied ? 0 : 6);
  };
  fs::permissions(dir_, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::others_read |
                            fs::perms::others_exec | fs::perms::group_read | fs::perms::group_exec);
  EXPECT_EXIT(asAUser(), ::testing::ExitedWithCode(0), "");
  fs::permissions(dir_, fs::perms::owner_all);
}

// The file-size limit is a real limit of the kernel's: the write stops part-way through the
// record, the program is not killed by SIGXFSZ, and the file is cut back to whole records. The
// limit is set in a child process so that it cannot touch the test run.
TEST_F(PosixFiles, AWriteStoppedByTheFileSizeLimitIsDiskFullAndLeavesWholeRecords) {
  const std::string two(720, 'r');
  std::ofstream(dir_ / "BIG.DAT", std::ios::binary) << two;
  const std::string path = Path("BIG.DAT");
  const auto writeUnderTheLimit = [&] {
    auto file = files_->OpenRecordFile(path);
    const rlimit limit{1000, 1000};
    setrlimit(RLIMIT_FSIZE, &limit);
    const ErrorCode code = CodeOf([&] { file->WriteAt(720, Bytes(std::string(360, 'n'))); });
    file->Close();
    _exit(code);
  };
  EXPECT_EXIT(writeUnderTheLimit(), ::testing::ExitedWithCode(codes::kDiskFull), "");
  EXPECT_EQ(Contents("BIG.DAT"), two);
}

}  // namespace
}  // namespace songbin
