/*
 * Tallies each call under its kind, then lets the waiting faults decide whether that call fails.
 */
#include "system/scripted/io_faults.h"

#include <bit>

namespace songbin {

namespace {
int Index(IoCall call) {
  // The bit's position is the array slot: kWrite is 1 << 3, so slot 3, "write" in kNames.
  return std::countr_zero(static_cast<unsigned>(call));
}
}  // namespace

const char* IoCallName(IoCall call) {
  static constexpr const char* kNames[kIoCallKinds] = {
      "open", "length",  "read",   "write", "close", "lock", "look",
      "list", "deliver", "finish", "keep",  "sync",  "link", "rename"};
  return kNames[Index(call)];
}

void IoFaults::Fail(IoCalls kinds, ErrorCode code, int nth, std::string pathPart) {
  faults_.push_back({kinds, code, nth, std::move(pathPart)});
}

std::optional<ErrorCode> IoFaults::Take(IoCall call, const std::string& path) {
  ++calls_[Index(call)];
  if (faults_.empty()) return std::nullopt;
  for (auto it = faults_.begin(); it != faults_.end(); ++it) {
    if (!it->kinds.Has(call) || path.find(it->pathPart) == std::string::npos) continue;
    // Set with nth 2, a fault drops to 1 and lets the call pass, then to 0 and fails the next
    // match. Faults behind the one that fires do not count that call.
    if (--it->countdown > 0) continue;
    const ErrorCode code = it->code;
    faults_.erase(it);
    failed = call;
    return code;
  }
  return std::nullopt;
}

int IoFaults::Calls(IoCalls kinds) const {
  int total = 0;
  for (int k = 0; k < kIoCallKinds; ++k)
    if (kinds.Has(static_cast<IoCall>(1u << k))) total += calls_[k];
  return total;
}

}  // namespace songbin
