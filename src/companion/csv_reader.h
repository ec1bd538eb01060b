#pragma once
// The rows of a CSV text, each with the line it starts on. A line ends in "\n", "\r\n" or "\r";
// a byte-order mark at the start is dropped; empty lines, and lines of nothing but separators and
// blanks (the end of a spreadsheet's export: ",,,,,,"), are no rows. Fields are as RFC 4180
// quotes them, read the way other CSV readers read what people's files hold: blanks after a
// separator are not part of a field ("Title, Artist"), blanks around a quoted one are dropped,
// and a double quote inside a field that is not quoted (12" Single) is a character.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace songbin::companion {

struct CsvRow {
  int line = 0;  // the line the row starts on, counted from 1
  std::vector<std::string> fields;
  // A double quote inside a field that was not quoted, taken as a character.
  bool quoteTaken = false;
  // Text after the closing quote of a field ("ab"c). The row holds what was read; it is unfit.
  bool textAfterQuote = false;
  // A quote that is never closed: the rest of the text became the last field.
  bool unclosedQuote = false;
};

class CsvRowReader {
 public:
  // `firstLine`: the number of the text's first line, where lines before it were left out.
  CsvRowReader(std::string_view text, char delimiter, int firstLine = 1);
  // The next row into `row` (its old fields reused); false at the end of the text.
  bool Next(CsvRow& row);
  // The line at which the last row read ended.
  int Line() const { return line_; }

 private:
  // Past one line end at pos_ (of any kind), counting the line.
  bool SkipLineEnd();
  // Past a line of nothing but separators and blanks at pos_, to its end.
  bool SkipEmptyRow();
  bool IsBlank(char ch) const { return ch == ' ' || (ch == '\t' && delimiter_ != '\t'); }
  void ReadQuoted(CsvRow& row, std::string& field);

  std::string_view text_;
  char delimiter_;
  std::size_t pos_ = 0;
  int line_ = 1;
};

std::vector<CsvRow> ReadCsvRows(std::string_view text, char delimiter = ',');

// The text after its first `lines` lines (each ending as the reader ends lines), and the number
// of the line it starts on in `line`. A byte-order mark at the start is left out first.
std::string_view AfterLines(std::string_view text, int lines, int& line);

// The separator a first line "sep=;" names (Excel's, and other tools' in many locales), and the
// text after that line in `rest`; nothing when the text does not begin with one.
std::optional<char> SeparatorLine(std::string_view text, std::string_view& rest);

// The separator a file's first lines use: of ",", ";", tab and "|" the one that splits the first
// line (outside quotes) into the most columns, the next lines breaking a tie; "," when none does.
char DetectDelimiter(std::string_view text);

}  // namespace songbin::companion
