// One record's six blank-padded 60-byte fields.
#include <algorithm>

#include "datafile/data_file.h"

namespace songbin {

namespace {
constexpr std::uint8_t kBlank = ' ';
}  // namespace

bool TitleMarksEmpty(std::string_view title) {
  const std::size_t first = title.find_first_not_of(static_cast<char>(kBlank));
  // A title of blanks alone gives npos and does not mark its record empty. The cast matters where
  // char is signed: byte 0xFE would read as -2 and never equal 254.
  return first != std::string_view::npos && static_cast<std::uint8_t>(title[first]) == EmptyMark;
}

std::string ItemRecord::FieldText(int field) const {
  const auto* start = bytes.data() + field * kFieldLength;
  return std::string(start, start + kFieldLength);
}

std::string_view ItemRecord::FieldTrimmed(int field) const {
  const std::string_view text(reinterpret_cast<const char*>(bytes.data()) + field * kFieldLength,
                              kFieldLength);
  // In an all-blank field the search gives npos, and npos + 1 wraps to 0, so the view is empty.
  return text.substr(0, text.find_last_not_of(static_cast<char>(kBlank)) + 1);
}

void ItemRecord::SetField(int field, std::string_view text) {
  auto* start = bytes.data() + field * kFieldLength;
  const std::size_t kept = std::min<std::size_t>(text.size(), kFieldLength);
  std::copy_n(text.begin(), kept, start);
  // Blanks over the rest remove what a longer earlier text left there.
  std::fill(start + kept, start + kFieldLength, kBlank);
}

void ItemRecord::Clear() {
  bytes.fill(kBlank);
}

}  // namespace songbin
