#pragma once

// Tells the desktop that the user is active, so that neither the screen saver
// nor idle sleep starts: through the freedesktop screen-saver service on the
// session bus and, in an X11 session, through the X server itself; with
// neither, through xdg-screensaver.
namespace SystemActivity {

void report();

}
