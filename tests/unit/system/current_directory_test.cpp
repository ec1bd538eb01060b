// The drive of a directory (the mount point of its file system) and changing directory.
#include "system/current_directory.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "storage/error.h"
#include "support/temp_dir.h"

namespace songbin {
namespace {

namespace fs = std::filesystem;

TEST(CurrentDirectoryTest, DriveIsTheMountPointOfTheFileSystemHoldingTheDirectory) {
  const struct {
    const char* directory;
    const char* drive;
  } cases[] = {
      {"/", "/"},
      {"/proc", "/proc"},
      {"/proc/", "/proc"},
      {"/proc/self/fd", "/proc"},   // through a link, on the same file system
      {"/no/such/directory", "/"},  // taken at its nearest existing ancestor
      {"relative/path", "/"},
      {"", "/"},
  };
  for (const auto& c : cases) EXPECT_EQ(MountPointOf(c.directory), c.drive) << c.directory;

  testing::TempDir dir;
  const std::string drive = MountPointOf(dir.path().string());
  EXPECT_EQ(dir.path().string().rfind(drive == "/" ? "/" : drive + "/", 0), 0u) << drive;
  EXPECT_EQ(MountPointOf((dir.path() / "missing").string()), drive);
}

TEST(CurrentDirectoryTest, ChangingToAMissingDirectoryIsPathNotFound) {
  testing::TempDir dir;
  const fs::path before = fs::current_path();
  ChangeWorkingDirectory(dir.path().string());
  EXPECT_EQ(fs::current_path(), dir.path());
  fs::current_path(before);
  try {
    ChangeWorkingDirectory((dir.path() / "gone").string());
    FAIL() << "no failure";
  } catch (const SystemError& e) {
    EXPECT_EQ(e.code(), codes::kPathNotFound);
    EXPECT_EQ(e.where(), "making " + (dir.path() / "gone").string() + " the current directory");
  }
  EXPECT_EQ(fs::current_path(), before);
}

}  // namespace
}  // namespace songbin
