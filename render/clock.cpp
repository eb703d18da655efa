// Placeholder renderer: fills the frame white until the dial face and hands land.
#include "render/clock.h"

ClockBuffers clockBuffers;
BOOL faceDirty = TRUE;

void DrawClockAt(HDC faceDC, HDC frameDC, BOOL drawFace, int width, int height,
                 const Settings *, RunMode, const SYSTEMTIME *)
{
    if (drawFace)
        PatBlt(faceDC, 0, 0, width, height, WHITENESS);
    BitBlt(frameDC, 0, 0, width, height, faceDC, 0, 0, SRCCOPY);
}

void DrawClock(int width, int height)
{
    SYSTEMTIME now;
    GetLocalTime(&now);
    DrawClockAt(clockBuffers.faceDC, clockBuffers.frameDC, faceDirty, width, height,
                &host.settings, host.runMode, &now);
}
