// File names as the file dialog reads and builds them.
#include "ui/file_names.h"

#include <gtest/gtest.h>

namespace songbin {
namespace {

// Checks path and pattern handling on plain strings: the current directory and the mount points
// are passed in as arguments, so each expected value follows from the inputs written beside it.
// The larger tables run through a local Case struct, and a failure prints the inputs of the case
// that broke.
TEST(FileNames, PathsAreJoinedAndResolvedWithOneSlash) {
  EXPECT_EQ(JoinPath("/data", "MUSIC2.DAT"), "/data/MUSIC2.DAT");
  EXPECT_EQ(JoinPath("/", "MUSIC2.DAT"), "/MUSIC2.DAT");  // at the root
  struct Case {
    const char *base, *where, *path;
  };
  // A relative step starts from base and an absolute one discards it. "../../.." climbs three
  // levels from a two-level path and stops at "/"; "./c/./d/.." reaches /a/b/c/d and steps back to
  // /a/b/c.
  for (const Case& c :
       {Case{"/a/b", "c", "/a/b/c"}, Case{"/a/b", "..", "/a"}, Case{"/a/b", "../../..", "/"},
        Case{"/a/b", "/x//y/", "/x/y"}, Case{"/a/b", "./c/./d/..", "/a/b/c"}, Case{"/a", "/", "/"}})
    EXPECT_EQ(ResolvePath(c.base, c.where), c.path) << c.base << " + " << c.where;
}

TEST(FileNames, DirectoryOfAFileNameWithoutADirectoryIsTheCurrentOne) {
  EXPECT_EQ(DirectoryOf("MUSIC1.DAT", "/home/u"), "/home/u");
  EXPECT_EQ(DirectoryOf("/data/MUSIC1.DAT", "/home/u"), "/data");
  EXPECT_EQ(DirectoryOf("/MUSIC1.DAT", "/home/u"), "/");
  EXPECT_EQ(DirectoryOf("sub/MUSIC1.DAT", "/home/u"), "/home/u/sub");
  EXPECT_EQ(LastComponent("/data/ROCK.DAT"), "ROCK.DAT");
  EXPECT_EQ(LastComponent("ROCK.DAT"), "ROCK.DAT");
  EXPECT_EQ(PathAncestors("/a/b"), (std::vector<std::string>{"/", "/a", "/a/b"}));
  // The root is its own only ancestor, listed once.
  EXPECT_EQ(PathAncestors("/"), std::vector<std::string>{"/"});
}

TEST(FileNames, PathLabelShortensPathsOfMoreThanThirtyCharacters) {
  // Exactly 30 characters, so it is kept whole; the next path has 31 and is cut to its last
  // component.
  EXPECT_EQ(ShortenedPathLabel("/music/archive/records/rocks12"), "/music/archive/records/rocks12");
  EXPECT_EQ(ShortenedPathLabel("/music/archive/records/rock/cla"), "/.../cla");
  EXPECT_EQ(ShortenedPathLabel("/music/archive/records/rock/classic"), "/.../classic");
}

TEST(FileNames, PatternsMatchWithoutRegardToCase) {
  struct Case {
    const char *name, *pattern;
    bool match;
  };
  // "*.*" takes a name without a dot, as DOS did, while "?" stands for exactly one character: in
  // "music12.dat" it takes the 1, and the 2 then fails against the dot.
  for (const Case& c :
       {Case{"rock.dat", "*.DAT", true}, Case{"ROCK.DAT", "*.dat", true},
        Case{"rock.dat.bak", "*.DAT", false}, Case{"README", "*.*", true},
        Case{"README", "*", true}, Case{"a.b", "?.B", true}, Case{"ab.b", "?.B", false},
        Case{"music1.dat", "MUSIC?.*", true}, Case{"music12.dat", "MUSIC?.*", false},
        Case{"x", "", false}, Case{"rock.dat", "R*K*.D*T", true}})
    EXPECT_EQ(MatchesPattern(c.name, c.pattern), c.match) << c.name << " ~ " << c.pattern;
  EXPECT_TRUE(HasWildcard("*.DAT"));
  EXPECT_TRUE(HasWildcard("A?"));
  EXPECT_FALSE(HasWildcard("ROCK.DAT"));
}

TEST(FileNames, MountOfAPathIsTheLongestThatHoldsIt) {
  const std::vector<std::string> points{"/", "/home", "/home/u/usb", "/homework"};
  EXPECT_EQ(MountIndexOf("/etc", points), 0);
  EXPECT_EQ(MountIndexOf("/home", points), 1);
  EXPECT_EQ(MountIndexOf("/home/u", points), 1);
  EXPECT_EQ(MountIndexOf("/home/u/usb/x", points), 2);
  // "/home" is a textual prefix here too, but a mount holds a path only at a component boundary.
  EXPECT_EQ(MountIndexOf("/homework/a", points), 3);
}

}  // namespace
}  // namespace songbin
