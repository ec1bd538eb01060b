#pragma once
// The one place that chooses a binding for the real program.
#include <memory>
#include <string>

#include "platform/binding.h"

namespace songbin {

// The terminal binding on the process's standard input and output. Returns nullptr and sets
// `error` to a one-line reason when there is no usable terminal (standard input or output not a
// terminal, an unknown TERM); nothing has been touched then.
std::unique_ptr<Binding> MakeTerminalBinding(std::string& error);

}  // namespace songbin
