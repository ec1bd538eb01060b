// Record files held in memory.
#include "storage/memory_files.h"

#include <algorithm>
#include <cstring>

#include "storage/error.h"

namespace songbin {

namespace {

// Holds a reference to the file system's own string, so two files opened on one path see each
// other's writes at once. The file system must outlive each open file.
class MemoryRecordFile final : public RecordFile {
 public:
  MemoryRecordFile(std::string& image, std::string path) : image_(image), path_(std::move(path)) {}

  std::int64_t Length() override { return static_cast<std::int64_t>(image_.size()); }
  // The second field stays 0, so a write that keeps the length leaves the stamp unchanged.
  FileStamp Stamp() override { return {Length(), 0}; }

  std::size_t ReadAt(std::int64_t offset, std::span<std::uint8_t> out) override {
    if (offset < 0) throw SystemError(codes::kBadRecordNumber, "reading " + path_);
    const auto start = static_cast<std::size_t>(offset);
    if (start >= image_.size()) return 0;
    // Cuts the read at the end of the image: 8 bytes asked for at offset 6 of a 10-byte image give
    // 4.
    const std::size_t n = std::min(out.size(), image_.size() - start);
    if (n > 0) std::memcpy(out.data(), image_.data() + start, n);
    return n;
  }

  // Writing past the end fills the gap with zero bytes, as a file on the disk does.
  void WriteAt(std::int64_t offset, std::span<const std::uint8_t> data) override {
    if (offset < 0) throw SystemError(codes::kBadRecordNumber, "writing " + path_);
    const auto start = static_cast<std::size_t>(offset);
    // Four bytes written at offset 12 of a 10-byte image grow it to 16, with bytes 10 and 11 zero.
    if (image_.size() < start + data.size()) image_.resize(start + data.size(), '\0');
    if (!data.empty()) std::memcpy(image_.data() + start, data.data(), data.size());
  }

  // The view runs from `offset` to the end of the image. A later write that grows the image may
  // move its bytes and leave the view dangling.
  std::span<const std::uint8_t> Held(std::int64_t offset) override {
    if (offset < 0 || static_cast<std::size_t>(offset) >= image_.size()) return {};
    return std::span(reinterpret_cast<const std::uint8_t*>(image_.data()), image_.size())
        .subspan(static_cast<std::size_t>(offset));
  }

  void Close() override {}
  // An image in memory is the command's alone: the file it came from is locked by the command.
  LockResult TryLock(LockByte, LockMode) override { return LockResult::kTaken; }
  void Unlock(LockByte) override {}
  bool AtItsPath() override { return true; }
  bool IdentityWeak() override { return false; }

 private:
  std::string& image_;
  std::string path_;
};

}  // namespace

std::string MemoryFileSystem::KeepFile(const std::string& path, std::string_view bytes) {
  std::string name = path;
  // With "a" and "a-2" taken, the loop stops at "a-3", so no image is overwritten.
  for (int n = 2; Holds(name); ++n) name = path + "-" + std::to_string(n);
  images_[name] = bytes;
  return name;
}

std::unique_ptr<RecordFile> MemoryFileSystem::OpenRecordFile(const std::string& path, FileAccess,
                                                             Missing missing) {
  if (path.empty() || path.find('\0') != std::string::npos)
    throw SystemError(codes::kBadFileName, "opening \"" + path + "\"");
  if (missing == Missing::kRefuse && !Holds(path))
    throw SystemError(codes::kPathNotFound, "opening " + path);
  // Indexing makes the empty image when there is none. A map never moves its elements, so the
  // reference stays good while other images are added.
  return std::make_unique<MemoryRecordFile>(images_[path], path);
}

}  // namespace songbin
