#pragma once
// The one line a songbin-csv command writes about the failure that ended it, and its output.
#include <exception>
#include <ostream>
#include <stdexcept>
#include <string_view>

#include "storage/error.h"

namespace songbin::companion {

// Runs `work` and gives its exit status; a failure it throws is written to `err` as one line,
// "songbin-csv: where: message" and `tail`, and the status is then 1.
template <class Work>
int ReportingFailure(std::ostream& err, std::string_view tail, Work&& work) {
  try {
    return work();
  } catch (const SystemError& failure) {
    err << "songbin-csv: " << failure.where() << ": " << ErrorMessage(failure.code()) << tail
        << '\n';
  } catch (const std::exception& failure) {
    err << "songbin-csv: " << failure.what() << tail << '\n';
  }
  return 1;
}

// Writes a command's whole output to standard output (`out`); a write that fails (a full disk, a
// closed pipe) is a failure like any other.
inline void WriteOutput(std::ostream& out, std::string_view text) {
  out.write(text.data(), static_cast<std::streamsize>(text.size()));
  out.flush();
  if (!out) throw std::runtime_error("writing standard output failed");
}

}  // namespace songbin::companion
