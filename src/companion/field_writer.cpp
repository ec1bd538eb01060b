// A field's text into a batch record.
#include "companion/field_writer.h"

#include <utility>
#include <vector>

namespace songbin::companion {

namespace {

// "Artist: "—" became "-", "Кино" became "Kino" (2 times)", then those without a likeness
// together: "Title: 2 characters became "?" ("😀✓")".
std::string ReplacementNote(int field, const Converted& converted) {
  // Kept in order of first appearance, so the note lists replacements as they occur in the text.
  std::vector<std::pair<std::pair<std::string, std::string>, int>> seen;
  std::string unlike;
  int unlikeCount = 0;
  for (const auto& pair : converted.replaced) {
    // An empty replacement fails this test on purpose: it is a dropped character, told below as
    // "became nothing".
    if (!pair.second.empty() && pair.second.find_first_not_of('?') == std::string::npos) {
      unlikeCount += static_cast<int>(pair.second.size());
      unlike += pair.first;
      continue;
    }
    bool counted = false;
    for (auto& [known, count] : seen)
      if (known == pair) ++count, counted = true;
    if (!counted) seen.push_back({pair, 1});
  }
  std::string note = FieldNames[field] + ":";
  // Turns into ", " after the first item, so the "?" group below joins on correctly whether or not
  // anything came before it.
  const char* separator = " ";
  for (const auto& [pair, count] : seen) {
    note += separator + (Quoted(pair.first) + " became ");
    note += pair.second.empty() ? std::string("nothing") : Quoted(pair.second);
    if (count > 1) note += " (" + std::to_string(count) + " times)";
    separator = ", ";
  }
  if (unlikeCount > 0) {
    note += separator + std::to_string(unlikeCount) +
            (unlikeCount == 1 ? " character" : " characters") + " became \"?\" (" + Quoted(unlike) +
            ")";
  }
  return note;
}

}  // namespace

// Reads converted_, so it must run after the conversion of this same field and before the next one
// overwrites it.
void FieldWriter::NoteReplaced(BatchRecord& out, int field) {
  out.changes.push_back(
      {FieldNames[field] + ": characters replaced", ReplacementNote(field, converted_)});
  // Adds characters, not notes: a field with five replaced characters adds one change but 5 here.
  out.transliterated += converted_.charactersReplaced;
}

void FieldWriter::NoteCut(BatchRecord& out, int field) {
  const std::string what = FieldNames[field] + " cut to 60 characters";
  out.changes.push_back({what, what});
  ++out.fieldsCut;
}

const std::string& FieldWriter::MarkedTitle() {
  static const std::string kMarked = "Title begins with \"\u25A0\", the mark of a removed record";
  return kMarked;
}

void FieldWriter::CheckTitle(BatchRecord& out) {
  // Looks at the stored bytes in place, so the Title must be set in the record first.
  const std::string_view title(
      reinterpret_cast<const char*>(out.record.bytes.data()) + kTitle * kFieldLength, kFieldLength);
  // The two faults exclude each other, so a Title adds one at most.
  if (title.find_first_not_of(' ') == std::string_view::npos)
    out.faults.push_back("Title is empty");
  else if (TitleMarksEmpty(title))
    out.faults.push_back(MarkedTitle());
}

}  // namespace songbin::companion
