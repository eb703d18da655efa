// The benchmark's change of the middle picture: three 1920 x 1080 clocks, their next faces drawn
// on a thread of their own while the clocks go on painting a frame a second, then swapped in.
#pragma once
#include <windows.h>

// Draws the change with the photos of `folder` (its "Image" and "Wall paper") and prints the
// face job's time, the longest gap between two painted seconds, the cost of each paint of the
// fade (the new faces blended over the old ones in FadeSteps paints within the change's second)
// and the private memory before, at its peak during and after the change. With `fill`, the
// wallpaper fills each monitor (wallpaperFit) instead of tiling; `style` is the clocks'
// (StyleDial or StylePhoto). 0 when measured, 1 when the folder has no pictures.
int RunChangeBench(const WCHAR *folder, BOOL json, BOOL fill, DWORD style);
