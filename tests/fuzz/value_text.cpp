// Fuzz target: Value texts read as numbers (RecordValue), summed in single precision as the
// report does and in double as a running money total does, and written as number texts and
// money pictures. Every text written must have the form the screen and the printer expect.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "datafile/data_file.h"
#include "text/numbers.h"

namespace {

void Check(bool ok, const char* what, const std::string& text) {
  if (ok) return;
  std::fprintf(stderr, "value_text: %s: \"%s\"\n", what, text.c_str());
  std::abort();
}

// " 12.5 ", "-1E+07 ": a sign place, at least one character, a blank.
void CheckNumberText(const std::string& text) {
  Check(text.size() >= 3, "number text too short", text);
  Check(text.front() == ' ' || text.front() == '-', "number text without a sign place", text);
  Check(text.back() == ' ', "number text without its blank after", text);
  for (char ch : text.substr(1, text.size() - 2))
    Check(ch != ' ' && static_cast<unsigned char>(ch) >= 33 && static_cast<unsigned char>(ch) < 127,
          "number text with a blank or a control inside", text);
}

void CheckMoneyText(const std::string& text, int width) {
  Check(static_cast<int>(text.size()) >= width, "money text narrower than its picture", text);
  Check(static_cast<int>(text.size()) == width || text.front() == '%',
        "money text wider than its picture without the overflow mark", text);
  Check(text.find_first_of("$%") != std::string::npos, "money text without $ or %", text);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  float total = 0;
  double money = 0;
  std::size_t start = 0;
  // Up to eight Value fields of 60 characters, separated by '|'.
  for (int field = 0; field < 8 && start <= input.size(); ++field) {
    std::size_t end = input.find('|', start);
    if (end == std::string_view::npos) end = input.size();
    const std::string_view text = input.substr(start, std::min<std::size_t>(end - start, 60));
    const double value = songbin::RecordValue(text);
    total = songbin::ToSingle(total + value);
    money += value;
    CheckNumberText(songbin::NumberText(songbin::ToSingle(value)));
    CheckNumberText(songbin::NumberText(value));
    start = end + 1;
  }
  CheckNumberText(songbin::NumberText(total));
  CheckMoneyText(songbin::MoneyText(money), 18);
  CheckMoneyText(songbin::MoneyText(total, 12), 12);
  return 0;
}
