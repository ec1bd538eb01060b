#pragma once

namespace songbin {

// The logo screen shown first at start-up: the two logos with a banner moving down over them,
// then " Press Any key... ". Returns, after a key, with the screen cleared.
void ShowLogo();

}  // namespace songbin
