#pragma once
// Flow tests: the real program code on the scripted binding, in a fresh temporary directory.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <sstream>
#include <string>

#include "platform/machine.h"
#include "support/temp_dir.h"
#include "system/scripted/scripted_binding.h"

namespace songbin::testing {

class FlowTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // The whole program, from start-up to its exit; returns the exit status. A script that runs
  // dry fails the test, showing the screen at that moment. A key for the logo screen goes before
  // the script, so the script starts at the main menu.
  // With a `dataFile`, the program starts with that file current, as from its command line.
  int RunProgram(const std::string& dataFile = {});
  // The same, with the script starting at the logo screen.
  int RunProgramFromLogo(const std::string& dataFile = {});
  // Runs one operation on the test's machine; a dry script fails the test the same way.
  template <typename F>
  void RunOperation(F&& operation) {
    try {
      operation();
    } catch (const ScriptExhausted& e) {
      ADD_FAILURE() << e.what() << "\n" << ShownText();
    }
  }

  ScriptedBinding& script() { return *binding_; }
  Machine& machine() { return *machine_; }
  TextScreen& screen() { return machine_->screen; }
  std::string ShownText() const;
  std::string Row(int row) const;  // a row of the shown page, as UTF-8
  std::string fatalReport() const { return err_.str(); }
  const std::filesystem::path& dir() const { return temp_->path(); }

  // Writes raw bytes to a file in the test directory, and reads one back.
  void WriteFile(const std::string& name, const std::string& bytes);
  std::string ReadFile(const std::string& name) const;

 private:
  std::unique_ptr<TempDir> temp_;
  std::unique_ptr<ScriptedBinding> binding_;
  std::unique_ptr<Machine> machine_;
  std::ostringstream err_;
};

}  // namespace songbin::testing
