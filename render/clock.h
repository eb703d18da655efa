// The clock renderer's entry points.
#pragma once
#include <windows.h>

#include "host/process_state.h"

extern const char homePageAddress[];   // the maker's home page, drawn by the overlay and opened by the dialog

// Draws the current local time into host.clockBuffers (the face too while it is dirty),
// for host.runMode and host.settings.
void DrawClock(int width, int height);

// A local time that shows hour:minute:second; the clock reads nothing else of it.
SYSTEMTIME ClockTime(int hour, int minute, int second);

// DrawClock's work for a given time and run mode: the face into faceDC when
// drawFace is set, then the frame into frameDC.
void DrawClockAt(HDC faceDC, HDC frameDC, BOOL drawFace, int width, int height,
                 const Settings *settings, RunMode mode, const SYSTEMTIME *time);
