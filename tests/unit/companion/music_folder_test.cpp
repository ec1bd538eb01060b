// The walk of a music folder: the order of what it visits, links followed without loops and
// without reading anything twice, what cannot be read passed over, and files that are not plain
// files (a named pipe that would block a reader) never opened.
#include "companion/music_folder.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "storage/error.h"
#include "support/temp_dir.h"

namespace songbin::companion {
namespace {

namespace fs = std::filesystem;

// Writes what the walk visits, one line each, paths below the root.
class Recorder final : public FolderVisitor {
 public:
  explicit Recorder(std::string root) : root_(std::move(root)) {}
  bool Wanted(std::string_view name) override { return name.ends_with(".mp3"); }
  void File(const std::string& path, const std::string& folder, int fd, long long size) override {
    char first = 0;
    const bool read = ::pread(fd, &first, 1, 0) == 1;
    log += "file " + Below(path) + " in " + Below(folder) + " (" + std::to_string(size) + " bytes" +
           (read ? std::string(", ") + first : std::string()) + ")\n";
  }
  void Unreadable(const std::string& path, bool folder, int error) override {
    log += std::string(folder ? "unreadable folder " : "unreadable ") + Below(path) + ": " +
           std::strerror(error) + "\n";
  }
  std::string log;

 private:
  std::string Below(const std::string& path) const {
    return path == root_ ? "." : path.substr(root_.size() + 1);
  }
  std::string root_;
};

TEST(WalkFolder, FilesInNameOrderBeforeFoldersEachOnceThroughAnyNumberOfLinks) {
  testing::TempDir temp;
  const fs::path root = temp.path() / "music";
  fs::create_directories(root / "B" / "Album");
  fs::create_directories(root / "a");
  temp.Write("music/B/Album/2.mp3", "2");
  temp.Write("music/B/Album/1.mp3", "1");
  temp.Write("music/B/Album/cover.jpg", "j");
  temp.Write("music/z.mp3", "z");
  temp.Write("music/a/x.mp3", "x");
  fs::create_symlink("..", root / "B" / "up");                     // a loop to the root
  fs::create_symlink(root / "B" / "Album", root / "a" / "Again");  // a folder met before
  fs::create_symlink(root / "z.mp3", root / "a" / "same.mp3");     // a file met before
  fs::create_symlink(root / "nowhere.mp3", root / "dangling.mp3");
  ASSERT_EQ(::mkfifo((root / "pipe.mp3").c_str(), 0644), 0);
  Recorder walk(root.string());
  WalkFolder(root.string(), walk);
  EXPECT_EQ(walk.log,
            "unreadable dangling.mp3: No such file or directory\n"
            "file z.mp3 in . (1 bytes, z)\n"
            "file B/Album/1.mp3 in B/Album (1 bytes, 1)\n"
            "file B/Album/2.mp3 in B/Album (1 bytes, 2)\n"
            "file a/x.mp3 in a (1 bytes, x)\n");
}

TEST(WalkFolder, AFolderThatCannotBeReadIsPassedOverAndARootThatIsNoFolderThrows) {
  testing::TempDir temp;
  const fs::path root = temp.path() / "music";
  fs::create_directories(root / "locked");
  fs::create_directories(root / "open");
  temp.Write("music/locked/hidden.mp3", "h");
  temp.Write("music/open/seen.mp3", "s");
  fs::permissions(root / "locked", fs::perms::none);
  Recorder walk(root.string());
  WalkFolder(root.string(), walk);
  fs::permissions(root / "locked", fs::perms::owner_all);
  if (::geteuid() == 0) {
    EXPECT_NE(walk.log.find("file locked/hidden.mp3"), std::string::npos) << walk.log;
  } else {
    EXPECT_NE(walk.log.find("unreadable folder locked: Permission denied\n"), std::string::npos)
        << walk.log;
  }
  EXPECT_NE(walk.log.find("file open/seen.mp3 in open (1 bytes, s)\n"), std::string::npos)
      << walk.log;

  Recorder none(temp.path().string());
  EXPECT_THROW(WalkFolder(temp.Path("missing"), none), SystemError);
  EXPECT_THROW(WalkFolder(temp.Path("music/open/seen.mp3"), none), SystemError);
}

}  // namespace
}  // namespace songbin::companion
