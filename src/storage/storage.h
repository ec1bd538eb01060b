#pragma once
// What the data file layer needs of the system, and nothing more: record files, a monotonic clock
// and a pause to wait for another program's lock by, and the service point that long work calls
// between steps (F10 and the screen are served there). The machine provides it over its binding,
// for the program and the tests; a command without a terminal provides its own, so the data file
// layer runs there on no screen, keyboard or binding at all.
#include <cstdint>
#include <memory>
#include <string>

#include "storage/files.h"

namespace songbin {

// A wait for a lock another program holds, from the first refusal until the lock is taken or the
// wait is given up (the object goes with it).
class LockWait {
 public:
  virtual ~LockWait() = default;
  // Called after each pause of the wait, with how long it has lasted; false gives it up.
  virtual bool KeepWaiting(std::int64_t waitedMs) = 0;
};

// A wait that gives up once it has lasted `limitMs`: the wait of work that no user watches.
std::unique_ptr<LockWait> TimedLockWait(std::int64_t limitMs);

// What a user working on a data file must be told before the work goes on.
enum class FileWarning {
  kNoLocks,       // its file system does not lock files: other programs cannot be kept off
  kIdentityWeak,  // its file system cannot tell one file from another that replaced it (FUSE,
                  // network file systems): a change by another computer may go unseen
};

class Storage {
 public:
  virtual ~Storage() = default;
  virtual FileSystem& Files() = 0;
  virtual std::int64_t MonotonicMs() = 0;
  // Waits `ms` before a lock is asked for again.
  virtual void Pause(int ms) = 0;
  // Called between the steps of a long scan.
  virtual void ServicePoint() = 0;
  // Starts a wait for a lock on the data file shown as `name`, which another program holds.
  virtual std::unique_ptr<LockWait> StartLockWait(const std::string& name) = 0;
  // Tells the user, where there is one, something about the data file shown as `name`.
  virtual void Warn(const std::string& name, FileWarning warning) = 0;
};

// The installed storage, as M() is the installed machine: installing a machine installs its
// storage, and a command without a terminal installs one of its own.
Storage& S();
void InstallStorage(Storage* storage);
// The installed storage, or nullptr when there is none.
Storage* InstalledStorage();

}  // namespace songbin
