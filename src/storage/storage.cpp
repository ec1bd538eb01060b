#include "storage/storage.h"

#include <cstdio>
#include <cstdlib>

namespace songbin {

namespace {
Storage* installed = nullptr;
}  // namespace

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
