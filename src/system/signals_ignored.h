#pragma once
// Signals ignored while an object lives; each one's earlier handling is put back when it goes.
#include <signal.h>

#include <initializer_list>
#include <utility>
#include <vector>

namespace songbin {

class SignalsIgnored {
 public:
  explicit SignalsIgnored(std::initializer_list<int> signals) {
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    for (int signal : signals) {
      struct sigaction old {};
      sigaction(signal, &ignore, &old);
      old_.emplace_back(signal, old);
    }
  }
  ~SignalsIgnored() {
    for (const auto& [signal, old] : old_) sigaction(signal, &old, nullptr);
  }
  SignalsIgnored(const SignalsIgnored&) = delete;
  SignalsIgnored& operator=(const SignalsIgnored&) = delete;

 private:
  std::vector<std::pair<int, struct sigaction>> old_;
};

}  // namespace songbin
