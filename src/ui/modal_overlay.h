#pragma once
// The one way a modal screen (a menu, a dialog, a recovery message, a form) borrows the screen.
// Opening saves both pages, their cursors and which page is drawn and shown, then puts what the
// user sees on page 0, so the modal screen's copy of page 0 is the screen beneath it even when
// that is another modal screen still waiting. Closing puts everything back, however the modal
// screen ends (an answer, a failure, a nested screen), so modal screens nest to any depth.
#include "platform/screen.h"

namespace songbin {

class ModalOverlay {
 public:
  ModalOverlay();
  ModalOverlay(const ModalOverlay&) = delete;
  ModalOverlay& operator=(const ModalOverlay&) = delete;
  ~ModalOverlay();

 private:
  TextScreen::Snapshot saved_;
};

}  // namespace songbin
