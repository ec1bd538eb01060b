#include "storage/read_ahead_file.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <span>

namespace songbin {

namespace {

// Moves on each time the program waits; a block read in an earlier era is looked at again.
std::uint64_t era = 0;

class ReadAheadFile final : public RecordFile {
 public:
  explicit ReadAheadFile(std::unique_ptr<RecordFile> file) : file_(std::move(file)) {}

  std::int64_t Length() override { return file_->Length(); }
  FileStamp Stamp() override { return file_->Stamp(); }

  std::size_t ReadAt(std::int64_t offset, std::span<std::uint8_t> out) override {
    if (out.size() > kReadAheadBytes) return file_->ReadAt(offset, out);
    if (valid_ && era_ != era) LookAgain();
    if (!Holds(offset, out.size())) Fill(offset);
    const std::int64_t from = offset - start_;
    const std::size_t got =
        from >= static_cast<std::int64_t>(block_.size())
            ? 0
            : std::min(out.size(), block_.size() - static_cast<std::size_t>(from));
    if (got > 0) std::memcpy(out.data(), block_.data() + from, got);
    return got;
  }

  // A write inside the block is copied into it. One that overlaps it in part, or that ends past
  // the end of the file the block reached, drops it.
  void WriteAt(std::int64_t offset, std::span<const std::uint8_t> data) override {
    try {
      file_->WriteAt(offset, data);
    } catch (...) {
      Drop();
      throw;
    }
    if (!valid_) return;
    const std::int64_t end = offset + static_cast<std::int64_t>(data.size());
    const std::int64_t blockEnd = start_ + static_cast<std::int64_t>(block_.size());
    if (offset >= start_ && end <= blockEnd) {
      std::memcpy(block_.data() + (offset - start_), data.data(), data.size());
    } else if ((offset < blockEnd && end > start_) || (atEnd_ && end > blockEnd)) {
      Drop();
    }
  }

  // What the block holds, as a read would find it: a block read before the program last waited
  // is looked at again first.
  std::span<const std::uint8_t> Held(std::int64_t offset) override {
    if (valid_ && era_ != era) LookAgain();
    const auto blockEnd = start_ + static_cast<std::int64_t>(block_.size());
    if (!valid_ || offset < start_ || offset >= blockEnd) return {};
    return std::span<const std::uint8_t>(block_).subspan(static_cast<std::size_t>(offset - start_));
  }

  LockResult TryLock(LockByte byte, LockMode mode) override {
    Drop();
    return file_->TryLock(byte, mode);
  }
  void Unlock(LockByte byte) override { file_->Unlock(byte); }
  bool AtItsPath() override { return file_->AtItsPath(); }
  bool IdentityWeak() override { return file_->IdentityWeak(); }

  void Close() override {
    Drop();
    file_->Close();
  }

 private:
  // Whether the block answers a read of `size` bytes at `offset`: it covers them, or it covers
  // what there is of them because it reached the end of the file.
  bool Holds(std::int64_t offset, std::size_t size) const {
    if (!valid_ || offset < start_) return false;
    const std::int64_t blockEnd = start_ + static_cast<std::int64_t>(block_.size());
    if (offset + static_cast<std::int64_t>(size) <= blockEnd) return true;
    return atEnd_ && offset <= blockEnd;
  }

  // The program waited since the block was read: it is kept only while the file is as it was.
  void LookAgain() {
    era_ = era;
    if (file_->Stamp() != stamp_) Drop();
  }

  void Fill(std::int64_t offset) {
    Drop();
    if (!buffer_) buffer_ = std::make_unique_for_overwrite<std::uint8_t[]>(kReadAheadBytes);
    stamp_ = file_->Stamp();
    era_ = era;
    const std::size_t got = file_->ReadAt(offset, std::span(buffer_.get(), kReadAheadBytes));
    block_ = std::span(buffer_.get(), got);
    start_ = offset;
    atEnd_ = got < kReadAheadBytes;
    valid_ = true;
  }

  void Drop() {
    valid_ = false;
    block_ = {};
    start_ = 0;
    atEnd_ = false;
  }

  std::unique_ptr<RecordFile> file_;
  std::unique_ptr<std::uint8_t[]> buffer_;  // kReadAheadBytes, allocated at the first read
  std::span<std::uint8_t> block_;           // what the last read of the file brought
  std::int64_t start_ = 0;
  bool atEnd_ = false;
  bool valid_ = false;
  FileStamp stamp_;  // the file's when the block was read
  std::uint64_t era_ = 0;
};

}  // namespace

void ReadAheadMayBeStale() {
  ++era;
}

std::unique_ptr<RecordFile> MakeReadAheadFile(std::unique_ptr<RecordFile> file) {
  return std::make_unique<ReadAheadFile>(std::move(file));
}

}  // namespace songbin
