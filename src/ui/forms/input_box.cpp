/*
 * Lays out a modal text prompt and turns the way it was closed into a string. The form keeps
 * pointers to the controls, so the labels, field and buttons are locals that live until Run
 * returns.
 */
#include "ui/forms/input_box.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "ui/forms/form.h"
#include "ui/forms/label.h"
#include "ui/forms/prompt_lines.h"
#include "ui/forms/push_button.h"
#include "ui/forms/text_box.h"

namespace songbin {

namespace {
constexpr int kWidth = 50;  // outer, frame included
constexpr int kButtonWidth = 10;
}  // namespace

std::string InputBox(const std::string& prompt, const std::string& title,
                     const std::string& initial) {
  const std::vector<std::string> lines = PromptLines(prompt);
  const int count = static_cast<int>(lines.size());
  // Client rows: the prompt, the framed field, the buttons.
  Form form(title, Form::Centred(count + 8, kWidth));
  const int inner = kWidth - 2;

  std::vector<std::unique_ptr<Label>> labels;
  for (int i = 0; i < count; ++i)
    labels.push_back(std::make_unique<Label>(form.Place(i, 2, 1, inner - 4), lines[i]));
  TextBox field(form.Place(count, 2, 3, inner - 4), initial);
  PushButton ok(form.Place(count + 3, inner / 2 - kButtonWidth - 1, 3, kButtonWidth), "OK");
  PushButton cancel(form.Place(count + 3, inner / 2 + 1, 3, kButtonWidth), "Cancel");

  constexpr int kConfirmed = 1;
  ok.onPress = [&] { form.Close(kConfirmed); };
  cancel.onPress = [&] { form.Close(); };

  // The focus goes to the first control added that takes it; labels refuse it, so typing starts in
  // the field.
  for (auto& label : labels) form.Add(*label);
  form.Add(field);
  form.Add(ok);
  form.Add(cancel);
  form.SetDefaultButton(ok);
  form.SetCancelButton(cancel);
  // An empty result can also mean OK on an empty field.
  return form.Run() == kConfirmed ? field.Text() : std::string();
}

}  // namespace songbin
