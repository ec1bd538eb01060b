#pragma once
// A field's UTF-8 text into a batch record as the entry form stores it, the one rule for every
// way in (a CSV row, an album of music files): converted to code page 437 by the program's
// transliteration (text/codepage_translit.h), each character it replaced noted as a change of
// the record, and cut to 60 characters, noted too.
#include <string>
#include <string_view>

#include "companion/record_batch.h"
#include "companion/text_convert.h"

namespace songbin::companion {

class FieldWriter {
 public:
  // `text` converted (what is not UTF-8 becomes "?"; validUtf8 says so, and then nothing is
  // noted), with the characters it replaced noted as a change of `out` in `field`.
  const Converted& Convert(BatchRecord& out, int field, std::string_view text);
  // The text last converted, into `field` of `out`, cut to 60 characters (noted).
  void Set(BatchRecord& out, int field);
  // Both.
  void Store(BatchRecord& out, int field, std::string_view text) {
    Convert(out, field, text);
    Set(out, field);
  }

  // A Title that is all blanks is no entry, as at the entry form. One that starts with the mark
  // of a removed record would make the record count as removed, and the next addition would take
  // its place. Either is a fault of `out`.
  static void CheckTitle(BatchRecord& out);
  // The fault of a Title whose first byte is the mark of a removed record.
  static const std::string& MarkedTitle();

 private:
  ToCp437 toCp437_;
  Converted converted_;  // the field being converted, its buffers kept from field to field
};

// The length of `bytes` without its trailing blanks.
std::size_t LengthUnblanked(std::string_view bytes);

}  // namespace songbin::companion
