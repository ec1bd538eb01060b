/*
 * Snapshots the screen before the constructor body changes any page, and restores that snapshot in
 * the destructor.
 */
#include "ui/modal_overlay.h"

#include "platform/basic.h"

namespace songbin {

ModalOverlay::ModalOverlay() : saved_(Screen().Save()) {
  TextScreen& s = Screen();
  if (s.ShownPage() != 0) {
    s.CopyPage(s.ShownPage(), 0);
    s.SetPages(0, 0);
  }
}

ModalOverlay::~ModalOverlay() {
  Screen().Restore(saved_);
}

}  // namespace songbin
