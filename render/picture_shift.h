// The full-screen picture's move a minute: so that no pixel of a screen shows the same for
// hours, the whole picture (wallpaper included) steps to the next point of a small closed path
// around its home position at each new minute.
#pragma once
#include <windows.h>

enum {
    MaxShiftReach = 24            // pixels: the farthest the picture moves on any monitor
};

// The farthest the picture moves on a monitor of width x height (so also the margin its face
// buffer needs around the monitor's size): the smaller of MaxShiftReach and 1.5% of the shorter
// side, brought down to a divisor of 360 so that the path fits a day a whole number of times;
// 0 (no move) for a monitor too small for it.
int ShiftReach(int width, int height);

// The picture's offset from its home position (x right, y down) during `minuteOfDay`
// (0..1439; others are taken modulo a day) on a monitor of width x height. Each coordinate
// runs a triangle wave of its own period, one pixel a minute, so that both change every
// minute; the path starts at home at midnight and returns there after a whole number of
// rounds a day. Never farther than ShiftReach on either axis.
POINT ShiftOffset(int minuteOfDay, int width, int height);
