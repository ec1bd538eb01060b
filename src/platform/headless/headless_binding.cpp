// The binding of a command without a terminal.
#include "platform/headless/headless_binding.h"

#include <chrono>
#include <ctime>
#include <filesystem>

#include "platform/error.h"

namespace songbin {

namespace {
// Opening a printer succeeds here and the refusal comes with the first delivery, so a job that
// prints nothing ends without an error. The device name is kept only for the text of that error.
class NoPrinter final : public PrinterSink {
 public:
  explicit NoPrinter(std::string device) : device_(std::move(device)) {}
  void Deliver(std::string_view) override {
    throw SystemError(codes::kDeviceUnavailable, "printing on " + device_);
  }
  void Finish() override {}

 private:
  std::string device_;
};
}  // namespace

std::int64_t HeadlessBinding::MonotonicMs() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

LocalTime HeadlessBinding::Now() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  // tm_year counts from 1900 and tm_mon from 0: 124 and 0 become year 2024, month 1.
  return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
          local.tm_hour,        local.tm_min,     local.tm_sec};
}

std::unique_ptr<PrinterSink> HeadlessBinding::OpenPrinter(const std::string& device) {
  return std::make_unique<NoPrinter>(device);
}

std::string HeadlessBinding::CurrentDirectory() {
  std::error_code ec;
  // With an error code passed, current_path does not throw; on failure the result is an empty
  // string.
  return std::filesystem::current_path(ec).string();
}

Directories& HeadlessBinding::Dirs() {
  // Made on the first call and kept, so the reference stays valid as long as the binding.
  if (!dirs_) dirs_ = MakePosixDirectories();
  return *dirs_;
}

void HeadlessBinding::RunCommandInterpreter(const std::string& /*shell*/) {
  throw SystemError(codes::kDeviceUnavailable, "starting a shell without a terminal");
}

}  // namespace songbin
