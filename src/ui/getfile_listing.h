#pragma once
// What the file dialog lists, read from the disk. Names are the file system's bytes; names that
// start with "." are left out unless the pattern starts with one.
#include <optional>
#include <string>
#include <vector>

namespace songbin {

// The files of `dir` that `pattern` names, in name order without regard to case. A pattern
// without a wildcard names one file: the one of exactly that name, else one that differs from it
// only in case. Throws SystemError when the directory cannot be read.
std::vector<std::string> ListFiles(const std::string& dir, const std::string& pattern);
// The subdirectories of `dir`, in name order. Throws SystemError when it cannot be read.
std::vector<std::string> Subdirectories(const std::string& dir);
// The existing directory `where` names, read relative to `base`; each name is matched without
// regard to case where the exact one does not exist.
std::optional<std::string> FindDirectory(const std::string& base, const std::string& where);

}  // namespace songbin
