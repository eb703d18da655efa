// The window that shows the clock, full screen or in the preview.
#pragma once
#include <windows.h>

#include "render/clock_buffers.h"
#include "render/monitor_layout.h"

LRESULT CALLBACK SaverWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// The movement rule: true when the cursor moved more than 10 pixels on either axis
// from the reference (exactly 10 on both axes is no jump).
BOOL IsCursorJump(POINT reference, POINT position);

// The displays as the full-screen window uses them: the virtual screen, the monitors'
// rectangles (at most MaxMonitors, in screen pixels) and which of them is the main one.
struct DisplayLayout {
    RECT virtualScreen;
    RECT monitors[MaxMonitors];
    int count;
    int mainIndex;
};

// The system's displays: the virtual-screen metrics and each monitor's rcMonitor; with no
// monitor enumerated, the virtual screen as the one monitor.
void ReadDisplays(DisplayLayout *display);
// The displays through the reader in use: ReadDisplays, unless a test put another in place
// with SetDisplayReader (NULL puts ReadDisplays back).
typedef void (*DisplayReader)(DisplayLayout *display);
void ReadSaverDisplays(DisplayLayout *display);
void SetDisplayReader(DisplayReader reader);
// Whether two readings name the same displays: virtual screen, main monitor and every
// monitor's rectangle in order.
BOOL SameDisplays(const DisplayLayout *a, const DisplayLayout *b);

// The saver window's clock `index` and its place, or NULL past the last clock.
const ClockBuffers *SaverClock(int index, ClockPlace *place);
