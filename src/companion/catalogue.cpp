// A data file's records read once, under its lock, for a look at the whole collection.
#include "companion/catalogue.h"

#include <stdexcept>

#include "companion/headless_storage.h"
#include "storage/error.h"
#include "storage/file_image.h"

namespace songbin::companion {

Catalogue ReadCatalogue(const std::string& dataPath, const std::string& dataBytes) {
  HeadlessStorage storage(dataPath, dataBytes);
  DataFileGuard guard;
  OpenDataFile();
  const std::int16_t count = CountRecords();
  if (count > RecordCapacity)
    throw std::runtime_error(dataPath + ": File too large (more than 32000 records)");
  return {dataPath, ReadCollection(count)};
}

Catalogue LoadCatalogue(const std::string& dataPath) {
  HeldFile held(dataPath, HeldFile::Purpose::kReading);
  const FileImage& data = held.Image();
  if (!data.existed) throw SystemError(codes::kFileNotFound, "opening " + dataPath);
  return ReadCatalogue(dataPath, data.bytes);
}

}  // namespace songbin::companion
