/*
 * Gives each test a fresh current directory, a scripted binding and an installed machine, then
 * lets it run the whole program and look at the screen and the files left behind. Screen text
 * comes from the binding's copy of the last screen when there is one, otherwise from the test's
 * own machine.
 */
#include "support/flow_test.h"

#include "shell/program.h"

namespace songbin::testing {

void FlowTest::SetUp() {
  temp_ = std::make_unique<TempDir>("songbin-flow", TempDir::Enter::kYes);
  binding_ = std::make_unique<ScriptedBinding>();
  machine_ = std::make_unique<Machine>(*binding_);
  InstallMachine(machine_.get());
  ResetProgramState();
}

void FlowTest::TearDown() {
  EXPECT_EQ(binding_->PendingChecks(), 0) << "a checkpoint the test queued never ran";
  // The machine was built on a reference to the binding, so it is uninstalled and destroyed before
  // the binding; the directory goes last.
  InstallMachine(nullptr);
  machine_.reset();
  binding_.reset();
  temp_.reset();
}

int FlowTest::RunProgram(const std::string& dataFile) {
  binding_->KeyFirst(" ");
  return RunProgramFromLogo(dataFile);
}

int FlowTest::RunProgramFromLogo(const std::string& dataFile) {
  int status = SongbinMain(*binding_, err_, dataFile);
  // The run's own machine is gone; the binding's copy of its last screen is what is left of it.
  InstallMachine(machine_.get());
  // SongbinMain can return normally after the script ran dry, so the flag is what turns that into
  // a failure.
  if (binding_->exhausted)
    ADD_FAILURE() << "the script ran dry:\n" << err_.str() << "\n" << binding_->dryScreen;
  return status;
}

std::string FlowTest::ShownText() const {
  const TextScreen* s = binding_->lastScreen ? &*binding_->lastScreen : &machine_->screen;
  return s->PageText(s->ShownPage());
}

std::string FlowTest::Row(int row) const {
  const TextScreen* s = binding_->lastScreen ? &*binding_->lastScreen : &machine_->screen;
  return s->RowText(s->ShownPage(), row);
}

void FlowTest::WriteFile(const std::string& name, const std::string& bytes) {
  temp_->Write(name, bytes);
}

std::string FlowTest::ReadFile(const std::string& name) const {
  return temp_->Read(name);
}

}  // namespace songbin::testing
