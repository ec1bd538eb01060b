/*
 * Keeps a bare pointer to the storage in use, which is never deleted here; it must be installed
 * before S() is called, which aborts without one.
 */
#include "storage/storage.h"

#include <cstdio>
#include <cstdlib>

namespace songbin {

namespace {
Storage* installed = nullptr;

class Timed final : public LockWait {
 public:
  explicit Timed(std::int64_t limitMs) : limitMs_(limitMs) {}
  // With a limit of 500, a wait of 499 goes on and one of 500 ends.
  bool KeepWaiting(std::int64_t waitedMs) override { return waitedMs < limitMs_; }

 private:
  std::int64_t limitMs_;
};
}  // namespace

std::unique_ptr<LockWait> TimedLockWait(std::int64_t limitMs) {
  return std::make_unique<Timed>(limitMs);
}

Storage& S() {
  if (installed == nullptr) {
    std::fputs("songbin: no storage installed\n", stderr);
    std::abort();
  }
  return *installed;
}

void InstallStorage(Storage* storage) {
  installed = storage;
}

Storage* InstalledStorage() {
  return installed;
}

}  // namespace songbin
