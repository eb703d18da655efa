#include "host/display_follower.h"

#include "host/saver_window_testing.h"

enum {
    DisplayReadTicks = 60            // the tick reads the displays whole once in this many ticks
};

// The displays followed: those the clocks were made for, and the tick's count.
static struct {
    DisplayLayout display;           // the displays the clocks were made for (full screen)
    int ticksSinceDisplayRead;       // ticks since the tick last read the displays whole
    DisplayReader displayReader;     // a test's stand-in for the system's reading; NULL for the system's
} followed;

static BOOL CALLBACK AddMonitor(HMONITOR monitor, HDC, LPRECT, LPARAM data)
{
    DisplayLayout *display = (DisplayLayout *)data;
    if (display->count == MaxMonitors)
        return FALSE;
    MONITORINFO info;
    ZeroMemory(&info, sizeof(info));
    info.cbSize = sizeof(info);
    if (!GetMonitorInfoW(monitor, &info))
        return TRUE;
    if (info.dwFlags & MONITORINFOF_PRIMARY)
        display->mainIndex = display->count;
    display->monitors[display->count++] = info.rcMonitor;
    return TRUE;
}

static void ReadDisplays(DisplayLayout *display)
{
    ZeroMemory(display, sizeof(*display));
    HDC screenDC = GetDC(NULL);
    if (screenDC != NULL) {
        display->bitsPerPixel = GetDeviceCaps(screenDC, BITSPIXEL) * GetDeviceCaps(screenDC, PLANES);
        ReleaseDC(NULL, screenDC);
    }
    int x = GetSystemMetrics(SM_XVIRTUALSCREEN);
    int y = GetSystemMetrics(SM_YVIRTUALSCREEN);
    SetRect(&display->virtualScreen, x, y, x + GetSystemMetrics(SM_CXVIRTUALSCREEN),
            y + GetSystemMetrics(SM_CYVIRTUALSCREEN));
    EnumDisplayMonitors(NULL, NULL, AddMonitor, (LPARAM)display);
    // Without an answer, the whole virtual screen is taken for one monitor.
    if (display->count == 0) {
        display->monitors[0] = display->virtualScreen;
        display->count = 1;
    }
}

void ReadSaverDisplays(DisplayLayout *display)
{
    if (followed.displayReader != NULL)
        followed.displayReader(display);
    else
        ReadDisplays(display);
}

static BOOL CALLBACK AddMonitorRect(HMONITOR, HDC, LPRECT rect, LPARAM data)
{
    DisplayLayout *display = (DisplayLayout *)data;
    if (display->count == MaxMonitors)
        return FALSE;
    if (rect != NULL)
        display->monitors[display->count++] = *rect;
    return TRUE;
}

// The monitors' rectangles alone, from one enumeration (a test's stand-in gives its whole
// reading). ReadDisplays makes ten calls about the displays.
static void ReadSaverMonitorRects(DisplayLayout *display)
{
    ZeroMemory(display, sizeof(*display));
    if (followed.displayReader != NULL)
        followed.displayReader(display);
    else
        EnumDisplayMonitors(NULL, NULL, AddMonitorRect, (LPARAM)display);
}

void SetDisplayReader(DisplayReader reader)
{
    followed.displayReader = reader;
}

void FollowDisplaysOf(const DisplayLayout *display)
{
    followed.display = *display;
    followed.ticksSinceDisplayRead = 0;
}

BOOL ReadChangedDisplays(DisplayLayout *display)
{
    ReadSaverDisplays(display);
    return !SameDisplays(display, &followed.display);
}

BOOL TickWantsDisplaysRead(void)
{
    DisplayLayout monitors;
    ReadSaverMonitorRects(&monitors);
    if (++followed.ticksSinceDisplayRead < DisplayReadTicks && SameMonitorRects(&monitors, &followed.display))
        return FALSE;
    followed.ticksSinceDisplayRead = 0;
    return TRUE;
}
