#pragma once

// Whether the window system can be reached. When it cannot, says so in one
// line on stderr, with the way to get a picture all the same, and returns
// false; the toolkit then gives its own message. argv is the command line
// still holding the toolkit's options (an X -display names the display).
bool explainMissingDisplay(int argc, char** argv);
// Lets go of what the check holds, once the toolkit has a connection of its
// own: an X server with no client left resets, and would refuse the toolkit.
void endDisplayCheck();
