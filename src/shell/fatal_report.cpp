#include "shell/fatal_report.h"

namespace songbin {

namespace {
constexpr int kFatalStatus = 1;

// What the program was doing may hold a file name the user typed or one found on the disk:
// control characters (an escape sequence, a line end) are shown as "?" so the report cannot
// drive the terminal or forge lines.
std::string Printable(const std::string& text) {
  std::string out = text;
  for (char& c : out)
    if (static_cast<unsigned char>(c) < 32 || c == 127) c = '?';
  return out;
}
}  // namespace

int FatalErrorReport(Binding& binding, std::ostream& err, const SystemError& failure) {
  binding.Restore();
  err << "songbin: " << ErrorMessage(failure.code()) << " (error " << failure.code() << ")";
  if (!failure.where().empty()) err << " while " << Printable(failure.where());
  err << '\n';
  if (!failure.keptPath().empty()) {
    const std::string path = Printable(failure.keptPath());
    err << "songbin: " << failure.keptWhat() << " is kept in " << path << " (songbin-csv import "
        << path << " DATAFILE adds it)\n";
  } else if (!failure.keptText().empty()) {
    err << "songbin: " << failure.keptWhat() << " could not be written to any file; as CSV it is:\n"
        << failure.keptText();
  }
  err << std::flush;
  return kFatalStatus;
}

int FatalErrorReport(Binding& binding, std::ostream& err, const std::string& what) {
  binding.Restore();
  err << "songbin: internal error: " << Printable(what) << '\n' << std::flush;
  return kFatalStatus;
}

}  // namespace songbin
