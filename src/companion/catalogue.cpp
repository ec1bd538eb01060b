// A data file's records read once, and the figures of the whole collection.
#include "companion/catalogue.h"

#include <stdexcept>

#include "companion/headless_storage.h"
#include "companion/text_convert.h"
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
  Catalogue catalogue{dataPath, {}};
  catalogue.records.reserve(static_cast<std::size_t>(count));
  for (std::int32_t n = 1; n <= count; ++n) {
    ReadRecord(n);
    if (IsEmptyRecord()) continue;
    const bool readShort = AtEndOfData();
    CatalogueRecord& record = catalogue.records.emplace_back();
    record.number = n;
    for (int field = 0; field < kFieldCount; ++field) {
      const std::string bytes = RecordBuffer.FieldText(field);
      record.text[field] = FieldToUtf8(bytes, readShort);
      record.key[field] = FieldKey(bytes, readShort);
    }
    record.money = MoneyUnits(RecordBuffer.FieldText(kValue));
    record.year = YearIn(record.key[kReleaseYear]);
  }
  return catalogue;
}

Catalogue LoadCatalogue(const std::string& dataPath) {
  HeldFile held(dataPath, HeldFile::Purpose::kReading);
  const FileImage& data = held.Image();
  if (!data.existed) throw SystemError(codes::kFileNotFound, "opening " + dataPath);
  return ReadCatalogue(dataPath, data.bytes);
}

}  // namespace songbin::companion
