#include "shell/fatal_report.h"

namespace songbin {

namespace {
constexpr int kFatalStatus = 1;
}  // namespace

int FatalErrorReport(Binding& binding, std::ostream& err, const SystemError& failure) {
  binding.Restore();
  err << "songbin: " << ErrorMessage(failure.code()) << " (error " << failure.code() << ")";
  if (!failure.where().empty()) err << " while " << failure.where();
  err << '\n' << std::flush;
  return kFatalStatus;
}

int FatalErrorReport(Binding& binding, std::ostream& err, const std::string& what) {
  binding.Restore();
  err << "songbin: internal error: " << what << '\n' << std::flush;
  return kFatalStatus;
}

}  // namespace songbin
