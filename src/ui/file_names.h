#pragma once
// File names as the file dialog reads and builds them: paths with "/" (a directory, "/", the
// name; "/NAME" at the root), patterns with * and ?, the shortened path label.
#include <string>
#include <string_view>
#include <vector>

namespace songbin {

// `dir` and `name` joined by one "/" ("/NAME" at the root).
std::string JoinPath(const std::string& dir, const std::string& name);
// `where` read relative to `base` (an absolute directory): "." and ".." taken away, no double or
// trailing "/" except the root itself.
std::string ResolvePath(const std::string& base, const std::string& where);
// The directory that holds `file`, absolute; a name without a directory is in `current`.
std::string DirectoryOf(const std::string& file, const std::string& current);
// The text after the last "/" (all of it when there is none).
std::string LastComponent(const std::string& path);
// The root, then every directory down to `path` itself.
std::vector<std::string> PathAncestors(const std::string& path);
// A path of more than 30 characters becomes "/.../" and its last component.
std::string ShortenedPathLabel(const std::string& path);

bool HasWildcard(std::string_view pattern);
// Whether `name` matches `pattern` (* any run, ? any one character), without regard to case.
// "*.*" and "*" match every name, with or without a dot.
bool MatchesPattern(std::string_view name, std::string_view pattern);

// The mount point (of `points`) that holds `path`: the longest that is `path` or above it; the
// first when none is.
int MountIndexOf(const std::string& path, const std::vector<std::string>& points);

}  // namespace songbin
