// Where the full-screen clocks go: one a monitor (or the main one only) in a window over
// the whole virtual screen.
#pragma once
#include <windows.h>

enum {
    MaxMonitors = 16,           // monitors the saver and the render tool take into account
    MaxMonitorSide = 16384      // the largest side of a monitor (and of the virtual screen) the tool draws
};

// The displays as the full-screen clocks use them: the virtual screen, the monitors'
// rectangles (at most MaxMonitors, in screen pixels), which of them is the main one and the
// colour depth the clocks' screen-compatible buffers take.
struct DisplayLayout {
    RECT virtualScreen;
    RECT monitors[MaxMonitors];
    int count;
    int mainIndex;
    int bitsPerPixel;
};

// Whether two readings name the same displays: virtual screen, main monitor, colour depth
// and every monitor's rectangle in order (rectangles past the count are not looked at).
BOOL SameDisplays(const DisplayLayout *a, const DisplayLayout *b);

// Whether two readings have the same monitors' rectangles in the same order (nothing else
// is looked at). The main monitor is the one at (0, 0) and the virtual screen their bounds,
// so of what SameDisplays compares only the colour depth can change without these.
BOOL SameMonitorRects(const DisplayLayout *a, const DisplayLayout *b);

// One clock: its buffers' size and where its frame goes in the window's client area.
struct ClockPlace {
    int x;
    int y;
    int width;
    int height;
};

struct MonitorLayout {
    int clockCount;
    ClockPlace clocks[MaxMonitors];
};

// What is wrong with a list of monitor rectangles, if anything.
enum MonitorLayoutCheck {
    MonitorLayoutUsable,
    MonitorLayoutNoMonitor,       // an empty list
    MonitorLayoutTooMany,         // more than MaxMonitors
    MonitorLayoutEmptyMonitor,    // a width or height of 0 or less
    MonitorLayoutTooLarge,        // a side, or a side of their bounding box, past MaxMonitorSide
    MonitorLayoutOverlap          // two that overlap without being the same rectangle
};

MonitorLayoutCheck CheckMonitorLayout(const RECT *monitors, int count);

// The smallest rectangle holding every monitor (the virtual screen of that list).
RECT MonitorBounds(const RECT *monitors, int count);

// The clocks for the displays in a window over their virtual screen: one for each monitor,
// at the monitor's place relative to the virtual screen's top-left corner and of the
// monitor's size; a rectangle shown by an earlier monitor too (mirrored) gets no second
// clock. mainOnly: the main monitor's clock alone (an index out of range means the
// first). At most MaxMonitors monitors are read; none gives no clock.
void ComputeMonitorLayout(const DisplayLayout *display, BOOL mainOnly, MonitorLayout *layout);

// The displays of a list of monitor rectangles alone, the first the main one: their
// virtual screen is the rectangle around them all.
void DisplaysOfMonitors(const RECT *monitors, int count, DisplayLayout *display);
