#pragma once

namespace songbin {

// The main menu, over and over: each pass draws the main screen, shows the menu and runs the
// operation behind the choice. Returns when QUIT is confirmed or the menu gives no item.
void MainLoop();

}  // namespace songbin
