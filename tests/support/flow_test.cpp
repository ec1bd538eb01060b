#include "support/flow_test.h"

#include <unistd.h>

#include <fstream>
#include <iterator>

#include "shell/program.h"

namespace songbin::testing {

void FlowTest::SetUp() {
  oldDir_ = std::filesystem::current_path();
  std::string pattern = (std::filesystem::temp_directory_path() / "songbin-flow-XXXXXX").string();
  ASSERT_NE(mkdtemp(pattern.data()), nullptr);
  dir_ = pattern;
  std::filesystem::current_path(dir_);
  binding_ = std::make_unique<ScriptedBinding>();
  machine_ = std::make_unique<Machine>(*binding_);
  InstallMachine(machine_.get());
  ResetProgramState();
}

void FlowTest::TearDown() {
  InstallMachine(nullptr);
  machine_.reset();
  binding_.reset();
  std::filesystem::current_path(oldDir_);
  std::error_code ec;
  std::filesystem::remove_all(dir_, ec);
}

int FlowTest::RunProgram() {
  int status = SongbinMain(*binding_, err_);
  InstallMachine(machine_.get());
  if (binding_->exhausted)
    ADD_FAILURE() << "the script ran dry:\n" << err_.str() << "\n" << ShownText();
  return status;
}

std::string FlowTest::ShownText() const {
  const TextScreen* s = binding_->lastScreen ? binding_->lastScreen : &machine_->screen;
  return s->PageText(s->ShownPage());
}

std::string FlowTest::Row(int row) const {
  const TextScreen* s = binding_->lastScreen ? binding_->lastScreen : &machine_->screen;
  return s->RowText(s->ShownPage(), row);
}

void FlowTest::WriteFile(const std::string& name, const std::string& bytes) {
  std::ofstream out(dir_ / name, std::ios::binary | std::ios::trunc);
  out << bytes;
}

std::string FlowTest::ReadFile(const std::string& name) const {
  std::ifstream in(dir_ / name, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace songbin::testing
