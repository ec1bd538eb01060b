/*
 * Makes a uniquely named directory under the system's temporary path, can make it the process's
 * current one, and deletes it with its contents when the object ends. Names given to Read and
 * Write are joined to its path.
 */
#include "support/temp_dir.h"

#include <stdlib.h>

#include <fstream>
#include <iterator>
#include <stdexcept>

namespace songbin::testing {

namespace fs = std::filesystem;

TempDir::TempDir(const std::string& prefix, Enter enter) {
  std::string pattern = (fs::temp_directory_path() / (prefix + "-XXXXXX")).string();
  if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("no temporary directory");
  dir_ = pattern;
  if (enter == Enter::kYes) {
    oldDir_ = fs::current_path();
    fs::current_path(dir_);
  }
}

TempDir::~TempDir() {
  std::error_code ec;
  // Leaving comes first, so the process does not stay in a deleted directory; oldDir_ is empty if
  // it was never entered.
  if (!oldDir_.empty()) fs::current_path(oldDir_, ec);
  // A test may have taken the owner's rights away to provoke a failure.
  fs::permissions(dir_, fs::perms::owner_all, fs::perm_options::add, ec);
  fs::remove_all(dir_, ec);
}

std::string TempDir::Read(const std::string& name) const {
  std::ifstream in(dir_ / name, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void TempDir::Write(const std::string& name, const std::string& bytes) const {
  std::ofstream out(dir_ / name, std::ios::binary | std::ios::trunc);
  out << bytes;
}

}  // namespace songbin::testing
