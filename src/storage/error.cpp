/*
 * Translates failures in two steps: an errno value becomes one of a small set of codes, and a code
 * becomes the message the user sees. Several errno values share a code, so FailureCause adds the
 * detail that the code loses. SystemError carries the code and the circumstances together.
 */
#include "storage/error.h"

#include <algorithm>
#include <cerrno>

namespace songbin {

std::string ErrorMessage(ErrorCode code) {
  // The case numbers are the values of the constants in codes, so a new code needs an entry here
  // too or it is reported as unknown.
  switch (code) {
    case 25:
      return "Device fault";
    case 27:
      return "Out of paper";
    case 52:
      return "Bad file name or number";
    case 53:
      return "File not found";
    case 54:
      return "Bad file mode";
    case 55:
      return "File already open";
    case 57:
      return "Device I/O error";
    case 61:
      return "Disk full";
    case 62:
      return "Input past end of file";
    case 63:
      return "Bad record number";
    case 64:
      return "Bad file name";
    case 68:
      return "Device unavailable";
    case 70:
      return "Permission denied";
    case 71:
      return "Disk not ready";
    case 75:
      return "Path/File access error";
    case 76:
      return "Path not found";
    default:
      return "Unknown error";
  }
}

bool IsPrinterError(ErrorCode code) {
  return std::ranges::find(codes::kPrinterGroup, code) != codes::kPrinterGroup.end();
}

// what() holds only the code's message; the circumstances are kept apart in where(), and the fatal
// report joins the two.
SystemError::SystemError(ErrorCode code, std::string where)
    : std::runtime_error(ErrorMessage(code)), code_(code), where_(std::move(where)) {}

ErrorCode ErrorCodeFromErrno(int err) {
  switch (err) {
    case ENOSPC:
    case EFBIG:
    // An exhausted quota and a file over the size limit are reported as a full disk too, even if
    // the disk has room left.
    case EDQUOT:
      return codes::kDiskFull;
    case ENAMETOOLONG:
    case EINVAL:
    case EILSEQ:
      return codes::kBadFileName;
    case EACCES:
    case EPERM:
    case EROFS:
    case ETXTBSY:
      return codes::kPermissionDenied;
    case ENOENT:
    case ENOTDIR:
      // A missing file also gives code 76 here, never 53, so code testing for kFileNotFound will
      // not match a failure mapped by this function.
      return codes::kPathNotFound;
    case EISDIR:
    case ELOOP:
    case EBUSY:
    case ESPIPE:
      return codes::kPathFileAccess;
    case EBADF:
      return codes::kBadFileNameOrNumber;
    case EMFILE:
    case ENFILE:
      return codes::kFileAlreadyOpen;
    case ENXIO:
    case ENODEV:
      return codes::kDeviceUnavailable;
    case EAGAIN:
      return codes::kDiskNotReady;
    case EIO:
    default:
      return codes::kDeviceIoError;
  }
}

// The text begins with a comma so that it can be appended directly: "writing X" with EISDIR
// becomes "writing X, which is a directory". The results are string literals, so the caller frees
// nothing.
const char* FailureCause(int err) {
  switch (err) {
    case EROFS:
      return ", whose file system is read-only";
    case EISDIR:
      return ", which is a directory";
    default:
      return "";
  }
}

}  // namespace songbin
