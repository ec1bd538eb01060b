/*
 * Works on paths and patterns purely as text, without looking at the disk, so a path need not
 * exist and links are not followed. ResolvePath does the normalising, and DirectoryOf relies on it
 * to return an absolute directory.
 */
#include "ui/file_names.h"

#include <algorithm>

namespace songbin {

namespace {

constexpr std::size_t kLabelLimit = 30;

char Fold(char c) {
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

// Matches greedily and remembers only the last "*": on a mismatch that star swallows one more
// character and the rest is tried again. "AAB" against "*AB" fails at the second A, restarts with
// the star holding one A, and then matches.
bool Glob(std::string_view name, std::string_view pattern) {
  std::size_t n = 0, p = 0, starP = std::string_view::npos, starN = 0;
  while (n < name.size()) {
    if (p < pattern.size() && (pattern[p] == '?' || Fold(pattern[p]) == Fold(name[n]))) {
      ++n;
      ++p;
    } else if (p < pattern.size() && pattern[p] == '*') {
      starP = p++;
      starN = n;
    } else if (starP != std::string_view::npos) {
      p = starP + 1;
      n = ++starN;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  return p == pattern.size();
}

}  // namespace

std::string JoinPath(const std::string& dir, const std::string& name) {
  if (!dir.empty() && dir.back() == '/') return dir + name;
  return dir + "/" + name;
}

// Builds the path from its parts: base "/A/B" with "../C" gives A, B, then drops B and adds C, so
// "/A/C". A ".." at the root has nothing to drop and is ignored.
std::string ResolvePath(const std::string& base, const std::string& where) {
  const std::string whole = !where.empty() && where[0] == '/' ? where : base + "/" + where;
  std::vector<std::string> parts;
  std::size_t at = 0;
  while (at <= whole.size()) {
    std::size_t end = whole.find('/', at);
    if (end == std::string::npos) end = whole.size();
    const std::string part = whole.substr(at, end - at);
    if (part == "..") {
      if (!parts.empty()) parts.pop_back();
    } else if (!part.empty() && part != ".") {
      parts.push_back(part);
    }
    at = end + 1;
  }
  std::string path;
  for (const std::string& part : parts) path += "/" + part;
  return path.empty() ? "/" : path;
}

std::string DirectoryOf(const std::string& file, const std::string& current) {
  const std::size_t slash = file.rfind('/');
  if (slash == std::string::npos) return ResolvePath("/", current);
  // For "/NAME" the text before the slash is empty, which would resolve to `current`, so the root
  // is passed by name.
  return ResolvePath(current, slash == 0 ? "/" : file.substr(0, slash));
}

std::string LastComponent(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::vector<std::string> PathAncestors(const std::string& path) {
  std::vector<std::string> out{"/"};
  // The search starts at 1 to pass over the root's own slash: "/A/B" gives "/", "/A" and "/A/B".
  for (std::size_t at = path.find('/', 1); at != std::string::npos; at = path.find('/', at + 1))
    out.push_back(path.substr(0, at));
  if (path != "/") out.push_back(path);
  return out;
}

std::string ShortenedPathLabel(const std::string& path) {
  if (path.size() <= kLabelLimit) return path;
  return "/.../" + LastComponent(path);
}

bool HasWildcard(std::string_view pattern) {
  return pattern.find_first_of("*?") != std::string_view::npos;
}

bool MatchesPattern(std::string_view name, std::string_view pattern) {
  // Glob would demand a dot for "*.*", so names without one are let through here.
  if (pattern == "*.*" || pattern == "*") return true;
  return Glob(name, pattern);
}

int MountIndexOf(const std::string& path, const std::vector<std::string>& points) {
  int best = 0;
  std::size_t bestLength = 0;
  for (std::size_t i = 0; i < points.size(); ++i) {
    const std::string& point = points[i];
    // The added "/" keeps "/mnt/a" from claiming "/mnt/ab".
    const bool holds = point == "/" || path == point || path.starts_with(point + "/");
    if (holds && point.size() > bestLength) {
      best = static_cast<int>(i);
      bestLength = point.size();
    }
  }
  // An empty list also gives 0, so check the list before indexing with it.
  return best;
}

}  // namespace songbin
