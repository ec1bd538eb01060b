/*
 * Sizes a window to its text, centres each line in it and runs it modally with a single button
 * that serves as both default and cancel. The labels and the button must outlive Run, since the
 * form holds pointers to them.
 */
#include "ui/forms/message_box.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "ui/forms/form.h"
#include "ui/forms/label.h"
#include "ui/forms/prompt_lines.h"
#include "ui/forms/push_button.h"

namespace songbin {

namespace {
constexpr int kButtonWidth = 8;
constexpr int kMinWidth = 24;
}  // namespace

void MessageBox(const std::string& text, const std::string& title) {
  const std::vector<std::string> lines = PromptLines(text);
  int longest = static_cast<int>(title.size()) + 4;
  for (const std::string& line : lines) longest = std::max(longest, static_cast<int>(line.size()));
  // A longest line of 40 gives a width of 46 and starts in client column 2; one of 90 is held to
  // 78, and its label to 74 cells.
  const int width = std::clamp(longest + 6, kMinWidth, 78);
  const int count = static_cast<int>(lines.size());
  Form form(title, Form::Centred(count + 6, width));
  const int inner = width - 2;

  std::vector<std::unique_ptr<Label>> labels;
  for (int i = 0; i < count; ++i) {
    const int len = std::min(static_cast<int>(lines[i].size()), inner - 2);
    labels.push_back(
        std::make_unique<Label>(form.Place(i + 1, (inner - len) / 2, 1, len), lines[i]));
  }
  PushButton ok(form.Place(count + 1, (inner - kButtonWidth) / 2, 3, kButtonWidth), "OK");
  ok.onPress = [&] { form.Close(); };
  for (auto& label : labels) form.Add(*label);
  form.Add(ok);
  form.SetDefaultButton(ok);
  form.SetCancelButton(ok);
  form.Run();
}

}  // namespace songbin
