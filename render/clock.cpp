// DrawClock: the set-up every call shares, then the face (while it is dirty) and the frame.
#include "render/clock.h"

#include "render/clock_buffers.h"
#include "render/clock_parts.h"

SYSTEMTIME ClockTime(int hour, int minute, int second)
{
    SYSTEMTIME time;
    ZeroMemory(&time, sizeof(time));
    time.wHour = (WORD)hour;
    time.wMinute = (WORD)minute;
    time.wSecond = (WORD)second;
    return time;
}

void DrawClockAt(HDC faceDC, HDC frameDC, BOOL drawFace, int width, int height,
                 const Settings *settings, RunMode mode, const SYSTEMTIME *time)
{
    if (width <= 0 || height <= 0)
        return;
    ClockFrameInputs inputs;
    ZeroMemory(&inputs, sizeof(inputs));
    inputs.geometry = ComputeClockGeometry(width, height);
    GdipCreateSolidFill(0xFFFFFFFF, &inputs.brush);
    inputs.fullColor = FullColorFrom(settings->baseColor);
    inputs.darkColor = DarkColorFrom(settings->baseColor);

    if (drawFace)
        DrawClockFace(faceDC, width, height, &inputs, settings);
    DrawClockFrame(frameDC, faceDC, width, height, &inputs, mode, time);

    if (inputs.brush != NULL)
        GdipDeleteBrush((GpBrush *)inputs.brush);
}

void DrawClock(int width, int height)
{
    // The time is read once, so the hands of one frame all show the same second.
    SYSTEMTIME now;
    ZeroMemory(&now, sizeof(now));
    GetLocalTime(&now);
    const ClockBuffers *buffers = host.clockBuffers;
    if (buffers == NULL)
        return;
    DrawClockAt(buffers->faceDC, buffers->frameDC, buffers->faceDirty, width, height,
                &host.settings, host.runMode, &now);
}
