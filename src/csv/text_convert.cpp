// Field text from code page 437 to UTF-8.
#include "csv/text_convert.h"

#include "platform/codepage.h"

namespace songbin::csv {

// Drops trailing blanks and zero bytes, copies printable ASCII as it is and turns the other bytes
// into UTF-8 through the code page table.
std::string FieldToUtf8(std::string_view bytes) {
  // The length 2 is given because the zero byte would otherwise end the set.
  const std::size_t end = bytes.find_last_not_of(std::string_view(" \0", 2));
  const std::string_view kept = end == std::string_view::npos ? "" : bytes.substr(0, end + 1);
  std::string out;
  out.reserve(kept.size() + 8);
  for (char ch : kept) {
    const auto byte = static_cast<unsigned char>(ch);
    if (byte >= 0x20 && byte < 0x7F)
      out += ch;
    else
      AppendUtf8(out, Cp437ToUnicode(byte));
  }
  return out;
}

}  // namespace songbin::csv
