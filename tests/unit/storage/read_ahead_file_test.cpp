// The read-ahead buffer beneath record files: every read sees what the file holds, whatever
// was written before it, and a scan costs one system read per block.
#include "storage/read_ahead_file.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <span>
#include <string>
#include <vector>

namespace songbin {
namespace {

// A file in memory that counts the reads that reach it.
class MemoryFile : public RecordFile {
 public:
  std::vector<std::uint8_t> bytes;
  std::int64_t changedNs = 1;  // what another program's change moves on
  int reads = 0;
  std::int64_t Length() override { return static_cast<std::int64_t>(bytes.size()); }
  FileStamp Stamp() override { return {Length(), changedNs}; }
  std::size_t ReadAt(std::int64_t offset, std::span<std::uint8_t> out) override {
    ++reads;
    if (offset >= Length()) return 0;
    const std::size_t n = std::min(out.size(), bytes.size() - static_cast<std::size_t>(offset));
    std::copy_n(bytes.begin() + offset, n, out.begin());
    return n;
  }
  void WriteAt(std::int64_t offset, std::span<const std::uint8_t> data) override {
    if (bytes.size() < offset + data.size()) bytes.resize(offset + data.size());
    std::copy(data.begin(), data.end(), bytes.begin() + offset);
  }
  void Close() override {}
  LockResult TryLock(LockByte, LockMode) override { return LockResult::kTaken; }
  void Unlock(LockByte) override {}
  bool AtItsPath() override { return true; }
  bool IdentityWeak() override { return false; }
};

TEST(ReadAheadFile, AScanReadsTheFileOncePerBlock) {
  auto inner = std::make_unique<MemoryFile>();
  MemoryFile& memory = *inner;
  memory.bytes.assign(1000 * 360, 'x');
  auto file = MakeReadAheadFile(std::move(inner));
  std::vector<std::uint8_t> record(360);
  for (int n = 0; n < 1000; ++n) ASSERT_EQ(file->ReadAt(n * 360, record), 360u);
  EXPECT_EQ(file->ReadAt(1000 * 360, record), 0u);
  EXPECT_LE(memory.reads, static_cast<int>(1000 * 360 / kReadAheadBytes) + 2);
}

// Random reads and writes, including appends, overlaps and reads past the end, give the same
// bytes as the file beneath read directly.
TEST(ReadAheadFile, ReadsAlwaysSeeWhatWasWritten) {
  auto inner = std::make_unique<MemoryFile>();
  MemoryFile& memory = *inner;
  memory.bytes.assign(200 * 360 + 100, 'a');
  auto file = MakeReadAheadFile(std::move(inner));
  std::mt19937 random(7);
  const auto pick = [&random](int limit) {
    return std::uniform_int_distribution<int>(0, limit)(random);
  };
  for (int step = 0; step < 5000; ++step) {
    const std::int64_t offset = pick(static_cast<int>(memory.bytes.size()) + 400);
    const std::size_t size = static_cast<std::size_t>(pick(step % 50 == 0 ? 80000 : 720));
    if (pick(3) == 0) {
      std::vector<std::uint8_t> data(size, static_cast<std::uint8_t>('b' + step % 20));
      file->WriteAt(offset, data);
    } else {
      std::vector<std::uint8_t> got(size), want(size);
      const std::size_t n = file->ReadAt(offset, got);
      const std::size_t m = memory.ReadAt(offset, want);
      ASSERT_EQ(n, m) << "step " << step;
      ASSERT_TRUE(std::equal(got.begin(), got.begin() + n, want.begin())) << "step " << step;
      // What the block holds, looked at without a read, is what the file holds too.
      const std::int64_t at = pick(static_cast<int>(memory.bytes.size()));
      const std::span<const std::uint8_t> held = file->Held(at);
      ASSERT_LE(at + static_cast<std::int64_t>(held.size()), memory.Length()) << "step " << step;
      ASSERT_TRUE(std::equal(held.begin(), held.end(), memory.bytes.begin() + at))
          << "step " << step;
    }
  }
}

// Another program writes the file beneath (under the store lock): once the lock is taken, reads
// see what it wrote, not the block read before.
TEST(ReadAheadFile, TakingALockForgetsTheBlock) {
  auto inner = std::make_unique<MemoryFile>();
  MemoryFile& memory = *inner;
  memory.bytes.assign(10 * 360, 'a');
  auto file = MakeReadAheadFile(std::move(inner));
  std::vector<std::uint8_t> record(360);
  file->ReadAt(360, record);
  std::fill(memory.bytes.begin() + 360, memory.bytes.begin() + 720, 'b');
  ASSERT_EQ(file->TryLock(LockByte::kStore, LockMode::kExclusive), LockResult::kTaken);
  EXPECT_TRUE(file->Held(360).empty()) << "nothing is held until the next read";
  file->ReadAt(360, record);
  EXPECT_EQ(record[0], 'b');
}

// Another program changes the file while this one waits (for the user, a pause): the next read
// looks at the file's length and change time once, and reads again only where they moved. Without
// a wait, a scan trusts its block.
TEST(ReadAheadFile, AfterAWaitABlockIsReadAgainOnlyWhereTheFileChanged) {
  struct Case {
    const char* name;
    bool waited;
    bool changedTime;
    std::size_t length;  // after the change
    bool readAgain;
  };
  for (const Case& c : {Case{"no wait", false, true, 3600, false},
                        Case{"a wait, the file as it was", true, false, 3600, false},
                        Case{"a wait, a change in place", true, true, 3600, true},
                        Case{"a wait, a copy of another length", true, false, 720, true}}) {
    SCOPED_TRACE(c.name);
    auto inner = std::make_unique<MemoryFile>();
    MemoryFile& memory = *inner;
    memory.bytes.assign(3600, 'a');
    auto file = MakeReadAheadFile(std::move(inner));
    std::vector<std::uint8_t> record(360);
    file->ReadAt(0, record);
    if (c.waited) ReadAheadMayBeStale();
    std::fill(memory.bytes.begin() + 360, memory.bytes.begin() + 720, 'b');
    memory.bytes.resize(c.length);
    memory.changedNs += c.changedTime ? 1 : 0;
    const int before = memory.reads;
    // A look at the block without a read is looked at again as a read is.
    EXPECT_EQ(file->Held(360).empty(), c.readAgain);
    file->ReadAt(360, record);
    EXPECT_EQ(memory.reads - before, c.readAgain ? 1 : 0);
    EXPECT_EQ(record[0], c.readAgain ? 'b' : 'a');
  }
}

}  // namespace
}  // namespace songbin
