// The benchmark's case of the options dialog's live preview: how long a change takes to show.
#pragma once
#include <windows.h>

// Opens the real options dialog on the install folder `folder` (the settings stored in the
// registry) and, `changes` times each, changes the colour (through the colour chooser), the
// middle picture, the wallpaper (the lists' next items) and types a character; each time it
// waits until the preview shows the change and prints, for each kind, the median and the
// worst time from the change to the preview's new pixels on the screen.
int RunPreviewBench(const WCHAR *folder, int changes);
