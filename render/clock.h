// The clock renderer's entry points and the buffers it draws into.
#pragma once
#include <windows.h>

#include "host/host.h"

// The two off-screen buffers of the saver window (bufferSize each). The window
// creates and releases them; the renderer draws into their device contexts.
struct ClockBuffers {
    HDC faceDC;
    HBITMAP faceBitmap;
    HDC frameDC;
    HBITMAP frameBitmap;
    int width;
    int height;
};

extern ClockBuffers clockBuffers;
extern BOOL faceDirty;                 // set at program start, cleared by the window after each paint
extern const char homePageAddress[];   // the maker's home page, drawn by the overlay and opened by the dialog

// Draws the current local time into clockBuffers, for host.runMode and host.settings.
void DrawClock(int width, int height);

// A local time that shows hour:minute:second; the clock reads nothing else of it.
SYSTEMTIME ClockTime(int hour, int minute, int second);

// DrawClock's work for a given time and run mode: the face into faceDC when
// drawFace is set, then the frame into frameDC.
void DrawClockAt(HDC faceDC, HDC frameDC, BOOL drawFace, int width, int height,
                 const Settings *settings, RunMode mode, const SYSTEMTIME *time);
