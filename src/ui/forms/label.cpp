/*
 * Paints the label's text in the form's colours, fitted to its width.
 */
#include "ui/forms/label.h"

#include "platform/basic.h"

namespace songbin {

void Label::Draw(bool /*focused*/) {
  Color(form_colours::kText, form_colours::kBack);
  PrintFitted(Rect().row, Rect().col, text_, Rect().width);
}

}  // namespace songbin
