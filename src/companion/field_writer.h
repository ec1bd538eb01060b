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

// The length of `bytes` without its trailing blanks.
inline std::size_t LengthUnblanked(std::string_view bytes) {
  const std::size_t end = bytes.find_last_not_of(' ');
  return end == std::string_view::npos ? 0 : end + 1;
}

// Convert and Set run on every field of every record: what they do for a field that needs no
// note is here, to be inlined where they are called, and the notes are made apart.
class FieldWriter {
 public:
  // `text` converted (what is not UTF-8 becomes "?"; validUtf8 says so, and then nothing is
  // noted), with the characters it replaced noted as a change of `out` in `field`.
  const Converted& Convert(BatchRecord& out, int field, std::string_view text) {
    toCp437_(text, converted_);
    if (converted_.validUtf8 && !converted_.replaced.empty()) NoteReplaced(out, field);
    return converted_;
  }
  // The text last converted, into `field` of `out`, cut to 60 characters (noted).
  void Set(BatchRecord& out, int field) {
    if (LengthUnblanked(converted_.bytes) > static_cast<std::size_t>(kFieldLength))
      NoteCut(out, field);
    out.record.SetField(field, converted_.bytes);
  }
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
  void NoteReplaced(BatchRecord& out, int field);
  static void NoteCut(BatchRecord& out, int field);

  ToCp437 toCp437_;
  Converted converted_;  // the field being converted, its buffers kept from field to field
};

}  // namespace songbin::companion
