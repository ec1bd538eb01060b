// The items an import has met: an open-addressed table over one block of keys.
#include "companion/same_items.h"

#include <cstring>
#include <functional>

#include "text/codepage.h"

namespace songbin::companion {

namespace {

// Finds repeated items by a key of three fields, looked up in a hash table with linear probing.
// Meet builds the key in a reused buffer, makes room if needed, then either returns the first
// meeting or appends the key to one shared string and notes its place. Slots are never freed, so a
// probe may stop at the first free one.
constexpr std::size_t kFirstSlots = 1024;  // a power of two
// Keeps the fields apart: without it, Title "AB" with Artist "C" would give the same key as "A"
// with "BC".
constexpr char kSeparator = '\x1F';

// A field of `record` without the blanks around it, in capitals, onto `key`.
void AppendKeyField(std::string& key, const std::array<char, 256>& upper, const ItemRecord& record,
                    int field) {
  const auto* bytes = record.bytes.data() + static_cast<std::size_t>(field) * kFieldLength;
  std::size_t start = 0;
  std::size_t end = kFieldLength;
  while (start < end && bytes[start] == ' ') ++start;
  constexpr std::uint64_t kEightBlanks = 0x2020202020202020u;
  // Trailing blanks go eight at a time while eight bytes remain; the loop after it takes the rest
  // singly. The copy is needed because the bytes may not be aligned for a 64-bit read.
  for (std::uint64_t eight; end - start >= sizeof eight; end -= sizeof eight) {
    std::memcpy(&eight, bytes + end - sizeof eight, sizeof eight);
    if (eight != kEightBlanks) break;
  }
  while (end > start && bytes[end - 1] == ' ') --end;
  const std::size_t at = key.size();
  key.resize(at + end - start);
  for (std::size_t i = start; i < end; ++i) key[at + i - start] = upper[bytes[i]];
}

}  // namespace

SameItems::SameItems() {
  for (std::size_t byte = 0; byte < upper_.size(); ++byte)
    upper_[byte] = static_cast<char>(UpperCase(static_cast<std::uint8_t>(byte)));
}

std::size_t SameItems::Find(std::string_view key, std::uint64_t hash) const {
  const std::size_t mask = slots_.size() - 1;
  // Ends only because Meet keeps at least half the slots free. The mask wraps the index, which
  // needs a size that is a power of two.
  for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
    const Slot& slot = slots_[i];
    if (slot.length == 0) return i;
    if (slot.hash == hash && std::string_view(keys_).substr(slot.offset, slot.length) == key)
      return i;
  }
}

void SameItems::Grow() {
  std::vector<Slot> old = std::move(slots_);
  slots_.assign(old.empty() ? kFirstSlots : old.size() * 2, Slot{});
  const std::size_t mask = slots_.size() - 1;
  for (const Slot& slot : old) {
    if (slot.length == 0) continue;
    // The stored hash is enough to place a slot again; the keys differ already and stay where they
    // are in keys_.
    std::size_t i = slot.hash & mask;
    while (slots_[i].length != 0) i = (i + 1) & mask;
    slots_[i] = slot;
  }
}

std::optional<SameItems::Met> SameItems::Meet(const ItemRecord& record, bool inDataFile,
                                              std::int32_t at) {
  key_.clear();
  AppendKeyField(key_, upper_, record, kTitle);
  key_ += kSeparator;
  AppendKeyField(key_, upper_, record, kArtist);
  key_ += kSeparator;
  AppendKeyField(key_, upper_, record, kReleaseYear);
  // Done before Find, since growing moves the slots and an empty table has none to probe. With
  // 1024 slots, the 513th item doubles them.
  if ((used_ + 1) * 2 > slots_.size()) Grow();
  const std::uint64_t hash = std::hash<std::string_view>{}(key_);
  Slot& slot = slots_[Find(key_, hash)];
  // The first meeting is kept, so a third copy is reported against the first, not the second.
  if (slot.length != 0) return slot.met;
  slot.hash = hash;
  slot.offset = keys_.size();
  slot.length = static_cast<std::uint32_t>(key_.size());
  slot.met = {inDataFile, at};
  keys_ += key_;
  ++used_;
  return std::nullopt;
}

}  // namespace songbin::companion
