// The directories of the platform: the mounts table read for the drive list, names found without
// regard to case, and the real directories of a temporary tree.
#include "platform/directories.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "storage/error.h"
#include "support/temp_dir.h"
#include "system/posix.h"

namespace songbin {
namespace {

// The root heads the result although its row is sixth in the table, and /home, mounted twice,
// appears once. Kernel trees such as /proc and /sys are dropped, and so is what is mounted under
// /dev or /run, also inside a chroot. The file system type alone does not decide: the tmpfs on
// /tmp stays while the one on /dev/shm goes. Paths that merely contain "dev", /srv/device-files
// and /home/me/dev, must survive, and the octal escape \040 comes back as a space.
TEST(Directories, MountPointsAreTheRootFirstThenRealFileSystemsInOrder) {
  const char* table =
      "sysfs /sys sysfs rw 0 0\n"
      "proc /proc proc rw 0 0\n"
      "/dev/sda2 /home ext4 rw 0 0\n"
      "udev /dev devtmpfs rw 0 0\n"
      "devpts /dev/pts devpts rw 0 0\n"
      "/dev/sda1 / ext4 rw 0 0\n"
      "tmpfs /run tmpfs rw 0 0\n"
      "tmpfs /dev/shm tmpfs rw 0 0\n"
      "cgroup2 /sys/fs/cgroup cgroup2 rw 0 0\n"
      "mqueue /dev/mqueue mqueue rw 0 0\n"
      "tmpfs /tmp tmpfs rw 0 0\n"
      "tmpfs /srv/chroot/dev/shm tmpfs rw 0 0\n"
      "proc /srv/chroot/proc proc rw 0 0\n"
      "/dev/sdc1 /srv/device-files ext4 rw 0 0\n"
      "/dev/sdd1 /home/me/dev ext4 rw 0 0\n"
      "/dev/sdb1 /media/My\\040Music vfat rw 0 0\n"
      "/dev/sda2 /home ext4 rw 0 0\n"
      "overlay /var/lib/docker/x overlay rw 0 0\n";
  EXPECT_EQ(MountPointsOf(table),
            (std::vector<std::string>{"/", "/home", "/tmp", "/srv/device-files", "/home/me/dev",
                                      "/media/My Music", "/var/lib/docker/x"}));
  // An empty table still yields the root, so callers have a drive to show.
  EXPECT_EQ(MountPointsOf(""), std::vector<std::string>{"/"});
}

TEST(Directories, ExactNameWinsOverOneThatDiffersOnlyInCase) {
  const std::vector<DirectoryEntry> entries{
      {"rock.dat", false}, {"Rock.dat", false}, {"ROCK.DAT", false}, {"jazz.dat", false}};
  // The exact name is third in the list, so a search that stopped at the first match without
  // regard to case would return rock.dat here.
  EXPECT_EQ(FindIgnoringCase(entries, "ROCK.DAT")->name, "ROCK.DAT");
  // No entry is spelled this way and three match; R (82) sorts before r (114) and O (79) before o
  // (111), which puts ROCK.DAT first whatever the order of the list.
  EXPECT_EQ(FindIgnoringCase(entries, "rock.DAT")->name, "ROCK.DAT");  // the first in byte order
  EXPECT_EQ(FindIgnoringCase(entries, "JAZZ.DAT")->name, "jazz.dat");
  EXPECT_FALSE(FindIgnoringCase(entries, "BLUES.DAT"));
  EXPECT_TRUE(SameNameIgnoringCase("abc.DAT", "ABC.dat"));
  EXPECT_FALSE(SameNameIgnoringCase("abc", "abd"));
}

TEST(Directories, PosixListsFilesAndDirectoriesAndTellsWhatAPathIs) {
  testing::TempDir dir;
  dir.Write("ROCK.DAT", "");
  std::filesystem::create_directory(dir.path() / "sub");
  std::filesystem::create_symlink(dir.path() / "sub", dir.path() / "link");
  // A link whose target is missing is left out of the listing below, while a link to a directory
  // is listed as a directory.
  std::filesystem::create_symlink(dir.path() / "nowhere", dir.path() / "dangling");
  auto dirs = MakePosixDirectories();
  std::vector<DirectoryEntry> entries = dirs->List(dir.path().string());
  // The order in which a directory yields its names is unspecified, so they are sorted before
  // comparing; upper case comes first in byte order.
  std::sort(entries.begin(), entries.end(),
            [](const DirectoryEntry& a, const DirectoryEntry& b) { return a.name < b.name; });
  EXPECT_EQ(entries,
            (std::vector<DirectoryEntry>{{"ROCK.DAT", false}, {"link", true}, {"sub", true}}));
  EXPECT_EQ(dirs->Kind(dir.Path("ROCK.DAT")), PathKind::kFile);
  EXPECT_EQ(dirs->Kind(dir.Path("link")), PathKind::kDirectory);
  EXPECT_EQ(dirs->Kind(dir.Path("missing")), PathKind::kMissing);
  try {
    dirs->List(dir.Path("missing"));
    FAIL() << "listing a missing directory";
  } catch (const SystemError& e) {
    EXPECT_EQ(e.code(), codes::kPathNotFound);
  }
  const std::vector<std::string> points = dirs->MountPoints();
  // Calling front on an empty vector is undefined, so the test must stop here if there are no
  // mount points.
  ASSERT_FALSE(points.empty());
  EXPECT_EQ(points.front(), "/");
}

}  // namespace
}  // namespace songbin
