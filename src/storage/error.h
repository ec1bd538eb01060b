#pragma once
// Failure codes of file and printer access, and the one exception that carries them.
#include <array>
#include <cstdint>
#include <stdexcept>
#include <string>

namespace songbin {

using ErrorCode = std::int16_t;

namespace codes {
inline constexpr ErrorCode kDeviceFault = 25;
inline constexpr ErrorCode kOutOfPaper = 27;
inline constexpr ErrorCode kBadFileNameOrNumber = 52;
inline constexpr ErrorCode kFileNotFound = 53;
inline constexpr ErrorCode kBadFileMode = 54;
inline constexpr ErrorCode kFileAlreadyOpen = 55;
inline constexpr ErrorCode kDeviceIoError = 57;
inline constexpr ErrorCode kDiskFull = 61;
inline constexpr ErrorCode kInputPastEnd = 62;
inline constexpr ErrorCode kBadRecordNumber = 63;
inline constexpr ErrorCode kBadFileName = 64;
inline constexpr ErrorCode kDeviceUnavailable = 68;
inline constexpr ErrorCode kPermissionDenied = 70;
inline constexpr ErrorCode kDiskNotReady = 71;
inline constexpr ErrorCode kPathFileAccess = 75;
inline constexpr ErrorCode kPathNotFound = 76;
// The printer group: the codes a printer reports.
inline constexpr std::array<ErrorCode, 4> kPrinterGroup = {kDeviceFault, kOutOfPaper,
                                                           kDeviceIoError, kDeviceUnavailable};
}  // namespace codes

// The message of a code, as the fatal report shows it ("Unknown error" for codes not in the table).
std::string ErrorMessage(ErrorCode code);

// True for the codes of codes::kPrinterGroup.
bool IsPrinterError(ErrorCode code);

// A file or printer failure. `where` says what the program was doing ("writing record 3 of
// MUSIC1.DAT").
class SystemError : public std::runtime_error {
 public:
  SystemError(ErrorCode code, std::string where);
  ErrorCode code() const { return code_; }
  const std::string& where() const { return where_; }
  // The work the failure kept from being stored (a record typed, an edit saved): what it is ("the
  // record typed"), and the file it was written to instead, or, when no file could take it, its
  // text, for the message or the fatal report to give. Empty when there was none.
  const std::string& keptWhat() const { return keptWhat_; }
  const std::string& keptPath() const { return keptPath_; }
  const std::string& keptText() const { return keptText_; }
  void SetKept(std::string what, std::string path, std::string text) {
    keptWhat_ = std::move(what);
    keptPath_ = std::move(path);
    keptText_ = std::move(text);
  }

 private:
  ErrorCode code_;
  std::string where_;
  std::string keptWhat_, keptPath_, keptText_;
};

// The user gave up waiting for a data file another program holds (Esc while the wait was shown).
// It is no failure of the file and no recovery's: the operation ends and says that the file is
// held by another program.
class WaitGivenUp : public std::runtime_error {
 public:
  explicit WaitGivenUp(const std::string& name)
      : std::runtime_error(name + " is held by another program") {}
};

// Maps an errno value from a file operation to the nearest code.
ErrorCode ErrorCodeFromErrno(int err);

// Why a file operation failed, where the code alone does not say it (", whose file system is
// read-only", ", which is a directory"), to follow the name in what the program was doing; empty
// for the other errno values.
const char* FailureCause(int err);

}  // namespace songbin
