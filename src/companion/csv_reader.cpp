// CSV rows, read byte by byte in one pass: the cost is linear in the text, however wide a row.
#include "companion/csv_reader.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace songbin::companion {

namespace {

bool IsLineEnd(char ch) {
  return ch == '\n' || ch == '\r';
}

// Where `ch` first is in text[from, to), or `to`; at memchr's pace, as quoted fields may be long.
std::size_t Find(std::string_view text, char ch, std::size_t from, std::size_t to) {
  if (from >= to) return to;
  const void* found = std::memchr(text.data() + from, ch, to - from);
  return found == nullptr ? to
                          : static_cast<std::size_t>(static_cast<const char*>(found) - text.data());
}

std::string_view WithoutByteOrderMark(std::string_view text) {
  if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
  return text;
}

}  // namespace

CsvRowReader::CsvRowReader(std::string_view text, char delimiter, int firstLine)
    : text_(WithoutByteOrderMark(text)), delimiter_(delimiter), line_(firstLine) {}

bool CsvRowReader::SkipEmptyRow() {
  // pos_ moves only when the whole line proves empty. A row such as ",,a" is left at its first
  // separator, so that Next still reads its two empty leading fields.
  std::size_t at = pos_;
  while (at < text_.size() && (text_[at] == delimiter_ || IsBlank(text_[at]))) ++at;
  if (at < text_.size() && !IsLineEnd(text_[at])) return false;
  pos_ = at;
  return true;
}

bool CsvRowReader::SkipLineEnd() {
  if (pos_ >= text_.size() || !IsLineEnd(text_[pos_])) return false;
  // "\r\n" is stepped over as one line end, so that it counts one line and not two.
  if (text_[pos_] == '\r' && pos_ + 1 < text_.size() && text_[pos_ + 1] == '\n') ++pos_;
  ++pos_;
  ++line_;
  return true;
}

// From just after an opening quote to just after its closing one; line ends inside count lines.
void CsvRowReader::ReadQuoted(CsvRow& row, std::string& field) {
  while (pos_ < text_.size()) {
    // The quote or line end that comes first.
    std::size_t stop = Find(text_, '"', pos_, text_.size());
    // Each search ends where the one before it stopped, so `stop` can only come closer and is at
    // last the earliest of the three characters.
    stop = Find(text_, '\n', pos_, stop);
    stop = Find(text_, '\r', pos_, stop);
    if (stop == text_.size()) break;
    field.append(text_.substr(pos_, stop - pos_));
    pos_ = stop;
    if (text_[pos_] != '"') {
      // The line end goes into the field as it was written, "\r\n" included. SkipLineEnd does the
      // stepping so that line_ stays right for the rows after a field of several lines.
      const std::size_t from = pos_;
      SkipLineEnd();
      field.append(text_.substr(from, pos_ - from));
      continue;
    }
    ++pos_;
    // Two quotes in a row are one quote character and the field goes on; a single one closes it,
    // with pos_ left just after it.
    if (pos_ < text_.size() && text_[pos_] == '"') {
      field += '"';
      ++pos_;
      continue;
    }
    return;
  }
  // No closing quote is left: the remaining text joins the field, and pos_ at the end makes this
  // the last row.
  field.append(text_.substr(pos_));
  pos_ = text_.size();
  row.unclosedQuote = true;
}

bool CsvRowReader::Next(CsvRow& row) {
  // Both calls must succeed for another round: a line with content stops the first, the end of the
  // text the second.
  while (SkipEmptyRow() && SkipLineEnd()) {
  }
  if (pos_ >= text_.size()) return false;
  row.line = line_;
  row.quoteTaken = row.textAfterQuote = row.unclosedQuote = false;
  std::size_t count = 0;
  while (true) {
    // Strings of the row read before are cleared and filled again. The resize after the loop drops
    // those that a wider earlier row left over.
    if (count == row.fields.size()) row.fields.emplace_back();
    std::string& field = row.fields[count++];
    field.clear();
    while (pos_ < text_.size() && IsBlank(text_[pos_])) ++pos_;
    if (pos_ < text_.size() && text_[pos_] == '"') {
      ++pos_;
      ReadQuoted(row, field);
      while (pos_ < text_.size() && IsBlank(text_[pos_])) ++pos_;
      if (pos_ < text_.size() && text_[pos_] != delimiter_ && !IsLineEnd(text_[pos_]))
        row.textAfterQuote = true;
    }
    // For an unquoted field this is the whole field; after a quoted one it is empty or the stray
    // text, which is appended: "ab"c gives abc with textAfterQuote set.
    const std::size_t start = pos_;
    while (pos_ < text_.size() && text_[pos_] != delimiter_ && !IsLineEnd(text_[pos_])) {
      if (text_[pos_] == '"' && !row.textAfterQuote) row.quoteTaken = true;
      ++pos_;
    }
    field.append(text_.substr(start, pos_ - start));
    if (pos_ < text_.size() && text_[pos_] == delimiter_) {
      // A separator is followed by another field even when nothing is left to read, so "a," has
      // two fields.
      ++pos_;
      continue;
    }
    break;
  }
  row.fields.resize(count);
  SkipLineEnd();
  return true;
}

std::vector<CsvRow> ReadCsvRows(std::string_view text, char delimiter) {
  std::vector<CsvRow> rows;
  CsvRowReader reader(text, delimiter);
  CsvRow row;
  while (reader.Next(row)) rows.push_back(row);
  return rows;
}

std::string_view AfterLines(std::string_view text, int lines, int& line) {
  text = WithoutByteOrderMark(text);
  line = 1;
  std::size_t at = 0;
  while (line <= lines && at < text.size()) {
    at = std::min(Find(text, '\n', at, text.size()), Find(text, '\r', at, text.size()));
    if (at == text.size()) break;
    if (text[at] == '\r' && at + 1 < text.size() && text[at + 1] == '\n') ++at;
    ++at;
    ++line;
  }
  return line <= lines ? std::string_view() : text.substr(at);
}

std::optional<char> SeparatorLine(std::string_view text, std::string_view& rest) {
  text = WithoutByteOrderMark(text);
  std::string_view first = text.substr(0, text.find('\n'));
  first = first.substr(0, first.find('\r'));
  // The line may be quoted as a whole, as "sep=;" is when a tool wrote it as a field.
  if (first.size() >= 2 && first.front() == '"' && first.back() == '"')
    first = first.substr(1, first.size() - 2);
  if (first.size() != 5 || (first.substr(0, 4) != "sep=" && first.substr(0, 4) != "SEP="))
    return std::nullopt;
  int line = 0;
  rest = AfterLines(text, 1, line);
  return first[4];
}

char DetectDelimiter(std::string_view text) {
  constexpr std::array<char, 4> kCandidates = {',', ';', '\t', '|'};
  constexpr int kLinesLooked = 5;
  // Per line, the candidates' counts outside quotes.
  std::vector<std::array<int, 4>> counts;
  text = WithoutByteOrderMark(text);
  bool quoted = false;
  bool lineHasText = false;
  std::array<int, 4> line{};
  for (std::size_t i = 0; i < text.size() && counts.size() < kLinesLooked; ++i) {
    const char ch = text[i];
    // A doubled quote flips the state twice and so changes nothing. While it is set, separators
    // and line ends are passed over as part of a field.
    if (ch == '"') quoted = !quoted;
    if (quoted) continue;
    if (IsLineEnd(ch)) {
      if (lineHasText) counts.push_back(line);
      line = {};
      lineHasText = false;
      continue;
    }
    lineHasText = true;
    for (std::size_t c = 0; c < kCandidates.size(); ++c)
      if (ch == kCandidates[c]) ++line[c];
  }
  // Counts a last line that has no line end. For a text without any counted line it adds one of
  // zeros, since counts[0] is read below.
  if (counts.size() < kLinesLooked && (lineHasText || counts.empty())) counts.push_back(line);
  char best = ',';
  int bestCount = 0;
  int bestAgreeing = -1;
  for (std::size_t c = 0; c < kCandidates.size(); ++c) {
    const int first = counts[0][c];
    int agreeing = 0;
    for (std::size_t l = 1; l < counts.size(); ++l) agreeing += counts[l][c] == first ? 1 : 0;
    // The first line's count decides, then how many later lines have the same count. For "a;b,c"
    // followed by "d;e", both marks count 1 on the first line, but only ";" does so again and
    // wins. On a full tie the earlier candidate stays.
    if (first > bestCount || (first == bestCount && first > 0 && agreeing > bestAgreeing)) {
      best = kCandidates[c];
      bestCount = first;
      bestAgreeing = agreeing;
    }
  }
  return best;
}

}  // namespace songbin::companion
