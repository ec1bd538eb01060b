#pragma once
// What the data file layer needs of the system, and nothing more: record files, a monotonic clock
// and a pause to wait for another program's lock by, and the service point that long work calls
// between steps (F10 and the screen are served there). The machine provides it over its binding,
// for the program and the tests; a command without a terminal provides its own, so the data file
// layer runs there on no screen, keyboard or binding at all.
#include <cstdint>

#include "storage/files.h"

namespace songbin {

class Storage {
 public:
  virtual ~Storage() = default;
  virtual FileSystem& Files() = 0;
  virtual std::int64_t MonotonicMs() = 0;
  // Waits `ms` before a lock is asked for again.
  virtual void Pause(int ms) = 0;
  // Called between the steps of a long scan.
  virtual void ServicePoint() = 0;
};

// The installed storage, as M() is the installed machine: installing a machine installs its
// storage, and a command without a terminal installs one of its own.
Storage& S();
void InstallStorage(Storage* storage);
// The installed storage, or nullptr when there is none.
Storage* InstalledStorage();

}  // namespace songbin
