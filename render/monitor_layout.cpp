#include "render/monitor_layout.h"

// Whether two rectangles share at least one pixel; only touching edges do not count.
static BOOL RectsOverlap(const RECT *a, const RECT *b)
{
    RECT common;
    return IntersectRect(&common, a, b);
}

// Width and height in 64 bits: rectangles read from a command line may span past INT_MAX.
static LONGLONG WidthOf(const RECT *r)
{
    return (LONGLONG)r->right - r->left;
}

static LONGLONG HeightOf(const RECT *r)
{
    return (LONGLONG)r->bottom - r->top;
}

RECT MonitorBounds(const RECT *monitors, int count)
{
    RECT bounds;
    ZeroMemory(&bounds, sizeof(bounds));
    for (int i = 0; i < count; ++i) {
        const RECT *m = &monitors[i];
        if (i == 0 || m->left < bounds.left)
            bounds.left = m->left;
        if (i == 0 || m->top < bounds.top)
            bounds.top = m->top;
        if (i == 0 || m->right > bounds.right)
            bounds.right = m->right;
        if (i == 0 || m->bottom > bounds.bottom)
            bounds.bottom = m->bottom;
    }
    return bounds;
}

MonitorLayoutCheck CheckMonitorLayout(const RECT *monitors, int count)
{
    if (count < 1)
        return MonitorLayoutNoMonitor;
    if (count > MaxMonitors)
        return MonitorLayoutTooMany;
    for (int i = 0; i < count; ++i) {
        if (WidthOf(&monitors[i]) <= 0 || HeightOf(&monitors[i]) <= 0)
            return MonitorLayoutEmptyMonitor;
    }
    RECT bounds = MonitorBounds(monitors, count);
    if (WidthOf(&bounds) > MaxMonitorSide || HeightOf(&bounds) > MaxMonitorSide)
        return MonitorLayoutTooLarge;
    for (int i = 0; i < count; ++i) {
        for (int j = i + 1; j < count; ++j) {
            if (RectsOverlap(&monitors[i], &monitors[j]) && !EqualRect(&monitors[i], &monitors[j]))
                return MonitorLayoutOverlap;
        }
    }
    return MonitorLayoutUsable;
}

static void AddClock(const RECT *virtualScreen, const RECT *monitor, MonitorLayout *layout)
{
    ClockPlace *clock = &layout->clocks[layout->clockCount++];
    clock->x = monitor->left - virtualScreen->left;
    clock->y = monitor->top - virtualScreen->top;
    clock->width = monitor->right - monitor->left;
    clock->height = monitor->bottom - monitor->top;
}

void ComputeMonitorLayout(const DisplayLayout *display, BOOL mainOnly, MonitorLayout *layout)
{
    ZeroMemory(layout, sizeof(*layout));
    const RECT *virtualScreen = &display->virtualScreen;
    const RECT *monitors = display->monitors;
    int count = display->count;
    int mainIndex = display->mainIndex;
    if (count > MaxMonitors)
        count = MaxMonitors;
    if (count < 1)
        return;
    if (mainOnly) {
        AddClock(virtualScreen, &monitors[mainIndex >= 0 && mainIndex < count ? mainIndex : 0], layout);
        return;
    }
    for (int i = 0; i < count; ++i) {
        BOOL mirrored = FALSE;
        for (int j = 0; j < i && !mirrored; ++j)
            mirrored = EqualRect(&monitors[i], &monitors[j]);
        if (!mirrored)
            AddClock(virtualScreen, &monitors[i], layout);
    }
}

BOOL SameMonitorRects(const DisplayLayout *a, const DisplayLayout *b)
{
    if (a->count != b->count)
        return FALSE;
    for (int i = 0; i < a->count && i < MaxMonitors; ++i) {
        if (!EqualRect(&a->monitors[i], &b->monitors[i]))
            return FALSE;
    }
    return TRUE;
}

BOOL SameDisplays(const DisplayLayout *a, const DisplayLayout *b)
{
    return EqualRect(&a->virtualScreen, &b->virtualScreen) && a->mainIndex == b->mainIndex
        && a->bitsPerPixel == b->bitsPerPixel && SameMonitorRects(a, b);
}

void DisplaysOfMonitors(const RECT *monitors, int count, DisplayLayout *display)
{
    ZeroMemory(display, sizeof(*display));
    if (count > MaxMonitors)
        count = MaxMonitors;
    if (count < 0)
        count = 0;
    CopyMemory(display->monitors, monitors, count * sizeof(RECT));
    display->count = count;
    display->virtualScreen = MonitorBounds(monitors, count);
}
