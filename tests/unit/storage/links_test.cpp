// Which symbolic links are followed, on real directories and links whose owners are set as other
// users' would be: the user's own always, another's only in a directory no one else may write or,
// the directory owner's, in a sticky one; a refused link is named, however far down a chain.
#include "storage/links.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "storage/error.h"
#include "support/temp_dir.h"

namespace songbin {
namespace {

namespace fs = std::filesystem;

constexpr uid_t kOther = 12345, kThird = 23456;

class Links : public ::testing::Test {
 protected:
  void SetUp() override {
    if (::geteuid() != 0) GTEST_SKIP() << "links and directories of other users need root";
    user_ = ::geteuid();
  }
  // A directory `name` of `owner` with `mode`, holding a link LINK to `to` owned by `linkOwner`.
  std::string Place(const std::string& name, uid_t owner, mode_t mode, uid_t linkOwner,
                    const std::string& to) {
    const fs::path dir = temp_.path() / name;
    fs::create_directory(dir);
    EXPECT_EQ(::chown(dir.c_str(), owner, owner), 0);
    EXPECT_EQ(::chmod(dir.c_str(), mode), 0);
    fs::create_symlink(to, dir / "LINK");
    EXPECT_EQ(::lchown((dir / "LINK").c_str(), linkOwner, linkOwner), 0);
    return (dir / "LINK").string();
  }

  uid_t user_ = 0;
  testing::TempDir temp_{"songbin-links"};
};

TEST_F(Links, OnlyLinksNoOtherUserCouldHavePlantedAreFollowed) {
  struct Case {
    const char* name;
    mode_t mode;
    uid_t dirOwner, linkOwner;
    bool followed;
  };
  for (const Case& c : {
           Case{"own link, sticky world-writable", 01777, kOther, 0, true},
           Case{"another's, sticky world-writable", 01777, 0, kOther, false},
           Case{"the directory owner's, sticky world-writable", 01777, kOther, kOther, true},
           Case{"another's, group-writable", 02775, 0, kOther, false},
           Case{"the directory owner's, world-writable, not sticky", 0777, kOther, kOther, false},
           Case{"another's, writable by its owner alone", 0755, kOther, kThird, true},
       }) {
    SCOPED_TRACE(c.name);
    const uid_t linkOwner = c.linkOwner == 0 ? user_ : c.linkOwner;
    const std::string target = (temp_.path() / "SECRET.DAT").string();
    const std::string link = Place(c.name, c.dirOwner, c.mode, linkOwner, target);
    if (c.followed) {
      EXPECT_EQ(FollowLinks(link, "opening"), target);
      continue;
    }
    try {
      FollowLinks(link, "opening");
      ADD_FAILURE() << "followed";
    } catch (const SystemError& refused) {
      EXPECT_EQ(refused.code(), codes::kPermissionDenied);
      EXPECT_EQ(refused.where(), "opening " + link + ", a symbolic link owned by user " +
                                     std::to_string(c.linkOwner) +
                                     " in a directory others may write, which is not followed");
    }
  }
}

// The user's own link leads to one another user planted in /tmp-like directory: that one is named.
TEST_F(Links, ARefusedLinkFurtherDownAChainIsNamed) {
  const std::string planted = Place("shared", 0, 01777, kOther, "/nowhere/NEW.DAT");
  const std::string own = (temp_.path() / "MUSIC1.DAT").string();
  fs::create_symlink(planted, own);
  try {
    FollowLinks(own, "opening");
    ADD_FAILURE() << "followed";
  } catch (const SystemError& refused) {
    EXPECT_EQ(
        refused.where().rfind("opening " + own + " through " + planted + ", a symbolic link", 0),
        0u)
        << refused.where();
  }
  // A dangling link of the user's own ends at the name it gives, where a file would be made.
  fs::create_symlink("dir/NEW.DAT", temp_.path() / "DANGLING");
  EXPECT_EQ(FollowLinks((temp_.path() / "DANGLING").string(), "opening"),
            (temp_.path() / "dir/NEW.DAT").string());
}

}  // namespace
}  // namespace songbin
