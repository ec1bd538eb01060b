// One CSV row as a record.
#include "companion/row_record.h"

#include "companion/field_rules.h"
#include "text/codepage.h"

namespace songbin::companion {

namespace {

// Turns a parsed CSV row into a record for the batch, gathering changes and faults on the way
// instead of throwing. Convert first checks the shape of the row and stops there if it is unfit;
// then each mapped field passes through the rules for other tools' formats, conversion to code
// page 437 and the length check, before it is set in the record. The Title is checked once the
// fields are in, and the Record column is read last. With asWritten, the format rules and the
// Value length check are passed over, so an export comes back as it was.
constexpr std::size_t kValueLength = 7;

// Without blanks and tabs at the ends (a loop: it runs on every field).
std::string_view Trimmed(std::string_view text) {
  const auto blank = [](char ch) { return ch == ' ' || ch == '\t'; };
  while (!text.empty() && blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && blank(text.back())) text.remove_suffix(1);
  return text;
}

std::string Became(int field, std::string_view from, std::string_view to) {
  return FieldNames[field] + ": " + Quoted(from) + " became " +
         (to.empty() ? std::string("blank") : Quoted(to));
}

// The first byte that is not UTF-8, as 0xE9.
std::string FirstBadByte(std::string_view text) {
  for (std::size_t i = 0; i < text.size();) {
    char32_t cp;
    const std::size_t length = Utf8CharAt(text, i, cp);
    if (length == 0) {
      static constexpr char kHex[] = "0123456789ABCDEF";
      // Unsigned, so that a byte above 127 gives table indexes from 0 to 15: 0xE9 splits into 14
      // and 9, shown as E and 9.
      const auto byte = static_cast<unsigned char>(text[i]);
      return std::string("0x") + kHex[byte >> 4] + kHex[byte & 15];
    }
    i += length;
  }
  return "";
}

}  // namespace

RowConverter::RowConverter(ColumnMap columns, ConvertRules rules)
    : columns_(std::move(columns)), rules_(rules) {}

// The rules for what other tools write, on one field: the text they made of it in `changed`, and
// true; false when the field makes the row unfit. `changed` is left alone where no rule applies.
bool RowConverter::Ruled(RowRecord& out, int field, const std::string& given,
                         std::optional<std::string>& changed) {
  // Reports the change and hands the new text back. The message is built first, because `to` is
  // moved away after it.
  const auto change = [&](const char* kind, std::string to) {
    out.changes.push_back({kind, Became(field, given, to)});
    changed = std::move(to);
  };
  if (field == kReleaseYear && columns_.yearFromDates) {
    // An exact date is tried before an uncertain one. When neither reads, the text is kept and
    // only a note is made, so an odd year does not make the row unfit.
    if (auto year = YearOfDate(given)) {
      if (*year != given) change("Release Year: date reduced to its year", std::move(*year));
    } else if (auto uncertain = YearOfUncertainDate(given)) {
      change("Release Year: uncertain date given as its year", std::move(*uncertain));
    } else {
      out.changes.push_back({"Release Year: not one year, kept as written",
                             FieldNames[field] + ": " + Quoted(given) + " kept as written"});
    }
  } else if (field == kArtist) {
    if (auto name = WithoutArtistNumber(given))
      change("Artist: number in parentheses dropped", std::move(*name));
  } else if (field == kValue) {
    if (IsNoValue(given)) {
      // This sets `changed` to an empty text, which is not the same as leaving it unset: Store
      // then writes a blank instead of the mark.
      change("Value: a mark for no value taken as blank", "");
      return true;
    }
    auto money = ReadMoney(given, rules_.decimalComma);
    if (!money) {
      const std::string_view text = Trimmed(given);
      // Only words the message: "(12.50)" is refused either way, but when the part inside the
      // parentheses reads as money the fault explains the parentheses.
      const bool negative = text.size() > 2 && text.front() == '(' && text.back() == ')' &&
                            ReadMoney(text.substr(1, text.size() - 2), rules_.decimalComma);
      out.faults.push_back("Value is not a number (" + Quoted(given) + ")" +
                           (negative ? ": an amount in parentheses reads as a negative one" : "") +
                           "; --skip-bad imports the other rows");
      return false;
    }
    // Kept even when the number needs no change, since the batch gathers the currencies of the
    // records it stores.
    out.currency = std::move(money->currency);
    if (money->number != given) change("Value: money amount made a plain number", money->number);
  }
  return true;
}

void RowConverter::Store(RowRecord& out, int field, const std::string& given) {
  std::optional<std::string> changed;  // the text as a rule made it
  // A blank field skips the rules, so an empty Value is not called a bad number. When Ruled
  // returns false it has already added its fault, and the field is left unset.
  if (!rules_.asWritten && !Trimmed(given).empty() && !Ruled(out, field, given, changed)) return;
  const std::string_view text = changed ? std::string_view(*changed) : std::string_view(given);
  // The writer keeps the converted text between this call and Set below, so nothing else may be
  // converted in between.
  const Converted& converted = writer_.Convert(out, field, text);
  if (!converted.validUtf8) {
    out.faults.push_back(FieldNames[field] + " is not UTF-8 text (byte " + FirstBadByte(text) +
                         "; --encoding names the file's encoding)");
    return;
  }
  if (field == kValue && !rules_.asWritten) {
    const std::size_t length = LengthUnblanked(converted.bytes);
    // Measured after conversion, without the padding: "1234.56" has 7 characters and passes,
    // "1234.567" has 8 and makes the row unfit. The Value is refused, not cut, as a cut would
    // change the amount.
    if (length > kValueLength) {
      out.faults.push_back("Value longer than 7 characters (" +
                           Quoted(Cp437ToUtf8(converted.bytes.substr(0, length))) + ")");
      return;
    }
  }
  writer_.Set(out, field);
}

// A Title as the entry form takes it (FieldWriter::CheckTitle). A record of an export is taken as
// it was: only a mark as its very first byte (which export never writes) is refused.
void RowConverter::CheckTitle(RowRecord& out) {
  if (!rules_.asWritten) {
    FieldWriter::CheckTitle(out);
  } else if (static_cast<std::uint8_t>(out.record.bytes[kTitle * kFieldLength]) == EmptyMark) {
    out.faults.push_back(FieldWriter::MarkedTitle());
  }
}

// The view points into the row, so it holds only until the row is changed or read over.
std::string_view FieldAt(const CsvRow& row, int column) {
  return column >= 0 && static_cast<std::size_t>(column) < row.fields.size()
             ? std::string_view(row.fields[static_cast<std::size_t>(column)])
             : std::string_view();
}

std::string RowConverter::ArtistOf(const CsvRow& row, bool albumArtistFirst) const {
  const ArtistColumns& artist = columns_.artist;
  // A column of -1 reads as blank and is passed over, which is how the album artist is left out.
  // The text is returned with its outer blanks; only the joined names below are trimmed.
  for (int column : {albumArtistFirst ? artist.albumArtist : -1, artist.artist})
    if (!Trimmed(FieldAt(row, column)).empty()) return std::string(FieldAt(row, column));
  const std::string_view first = Trimmed(FieldAt(row, artist.firstName));
  const std::string_view last = Trimmed(FieldAt(row, artist.lastName));
  // The space is added only between two names that are both there: "Ann" with no last name stays
  // "Ann".
  return std::string(first) + (first.empty() || last.empty() ? "" : " ") + std::string(last);
}

bool RecordNumbersRise(CsvRowReader reader, int column) {
  CsvRow row;
  // Starting from 0 makes the first number be at least 1. The numbers 1, blank, 4 rise; 3, 3 do
  // not. Rows with no number at all count as rising.
  long long last = 0;
  while (reader.Next(row)) {
    const std::string_view number = Trimmed(FieldAt(row, column));
    if (number.empty()) continue;
    long long n = 0;
    for (char ch : number) {
      // The limit is tested before each further digit, so a long run of digits ends the check long
      // before `n` could overflow.
      if (ch < '0' || ch > '9' || n > RecordCapacity) return false;
      n = n * 10 + (ch - '0');
    }
    if (n <= last) return false;
    last = n;
  }
  return true;
}

// The slot the Record column names: a whole number from 1; blank for none (a record written
// before it had one).
void RowConverter::PlaceOf(RowRecord& out, const CsvRow& row) const {
  const auto column = static_cast<std::size_t>(columns_.recordColumn);
  if (!rules_.placed || columns_.recordColumn < 0 || column >= row.fields.size()) return;
  const std::string_view number = Trimmed(row.fields[column]);
  if (number.empty()) return;
  std::int32_t slot = 0;
  for (char ch : number) {
    // Stops before the number can overflow. "40000" gets through as 40000 and the batch refuses it
    // as past the last slot; "4000000" is stopped here, at its seventh digit, and becomes a fault
    // of the row.
    if (ch < '0' || ch > '9' || slot > RecordCapacity) {
      slot = -1;
      break;
    }
    slot = slot * 10 + (ch - '0');
  }
  if (slot > 0)
    out.place = slot;
  else
    out.faults.push_back("Record is not the number of a slot (" + Quoted(number) + ")");
}

std::vector<std::string> RowConverter::RowFaults(const CsvRow& row) const {
  // Returned alone: the open quote swallowed the rows after it, so a count of this row's fields
  // would mean nothing.
  if (row.unclosedQuote)
    return {"a quote opened in this row is never closed: the rest of the file became one field"};
  std::vector<std::string> faults;
  if (row.textAfterQuote) faults.push_back("text after the closing quote of a field");
  if (rules_.width > 0 && row.fields.size() > rules_.width) {
    faults.push_back(std::to_string(row.fields.size()) + " fields, more than the header's " +
                     std::to_string(rules_.width) + " (what is past them would be lost)");
  }
  return faults;
}

RowRecord RowConverter::Convert(const CsvRow& row) {
  RowRecord out;
  out.record.Clear();
  out.faults = RowFaults(row);
  // The fields of such a row may not line up with the columns, so none of them is read.
  if (!out.faults.empty()) return out;
  if (rules_.width > 0 && row.fields.size() < rules_.width)
    out.changes.push_back({"fewer fields than the header, filled with blanks",
                           std::to_string(row.fields.size()) + " fields of the header's " +
                               std::to_string(rules_.width) + ", the rest blank"});
  if (row.quoteTaken)
    out.changes.push_back(
        {"a double quote inside a field that is not quoted, taken as a character",
         "a double quote inside a field that is not quoted, taken as a character"});
  bool faultyText = false;
  for (int field = 0; field < kFieldCount; ++field) {
    const int column = columns_.columnOf[static_cast<std::size_t>(field)];
    // A field with no column stays as Clear left it. For the Title this still leads to CheckTitle
    // below.
    if (column < 0) continue;
    const std::size_t faults = out.faults.size();
    // The Artist's column only tells that there is one; the text may come from any of the artist
    // columns, so a short row is left to ArtistOf.
    if (field == kArtist)
      Store(out, field, ArtistOf(row));
    else if (static_cast<std::size_t>(column) < row.fields.size())
      Store(out, field, row.fields[static_cast<std::size_t>(column)]);
    // Store returns nothing, so a field's failure is seen by the list of faults having grown.
    faultyText = faultyText || out.faults.size() > faults;
  }
  // A field that could not be read says so; its Title is not also called empty.
  if (!faultyText) CheckTitle(out);
  PlaceOf(out, row);
  return out;
}

}  // namespace songbin::companion
