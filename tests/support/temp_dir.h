#pragma once
// A fresh temporary directory for one test or benchmark, removed with everything in it at the
// end; optionally the current directory meanwhile.
#include <filesystem>
#include <string>

namespace songbin::testing {

class TempDir {
 public:
  enum class Enter { kNo, kYes };
  explicit TempDir(const std::string& prefix = "songbin", Enter enter = Enter::kNo);
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::filesystem::path& path() const { return dir_; }
  std::string Path(const std::string& name) const { return (dir_ / name).string(); }
  std::string Read(const std::string& name) const;
  void Write(const std::string& name, const std::string& bytes) const;

 private:
  std::filesystem::path dir_;
  std::filesystem::path oldDir_;
};

}  // namespace songbin::testing
