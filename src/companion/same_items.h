#pragma once
// The items an import has met, by Title, Artist and Release Year (each without blanks around it,
// in capitals): the same item imported twice. Each item is kept with where it was first met, a
// record of the data file or a line of the CSV file. The keys are held in one block and the table
// holds only their places, so meeting an item costs no allocation of its own.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "datafile/data_file.h"

namespace songbin::companion {

class SameItems {
 public:
  SameItems();

  struct Met {
    bool inDataFile = false;  // `at` is a record number; else a line of the CSV file
    std::int32_t at = 0;
  };

  // Where the item of `record` was met before; when it was not, it is noted as met now (at
  // `at`, in the data file or not) and nothing is returned.
  std::optional<Met> Meet(const ItemRecord& record, bool inDataFile, std::int32_t at);

 private:
  struct Slot {
    std::uint64_t hash = 0;
    std::size_t offset = 0;    // of the key in keys_
    std::uint32_t length = 0;  // 0: the slot is free (a key holds two separators at least)
    Met met;
  };

  void Grow();
  std::size_t Find(std::string_view key, std::uint64_t hash) const;

  std::array<char, 256> upper_;  // UpperCase of each byte
  std::string key_;              // the key of the record being met
  std::string keys_;             // every key met, one after another
  std::vector<Slot> slots_;
  std::size_t used_ = 0;
};

}  // namespace songbin::companion
