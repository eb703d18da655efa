// The render tool's command line:
//   tickabee-render LAYOUT [YYYY-MM-DDT]HH:MM:SS OUT.png [--preview] [--round-start=[YYYY-MM-DDT]HH:MM:SS]
// LAYOUT is WIDTHxHEIGHT (one monitor at 0,0) or WxH+X+Y,WxH+X+Y,... (a monitor each,
// the first the main one; X and Y may be given as -N). Where the middle picture changes, the
// round of pictures starts at --round-start (the time itself unless given; on its day unless
// dated, and dated only with a dated time) with the chosen picture, so that the picture shown
// is known from the list, the start and the time.
#pragma once
#include <windows.h>

#include "render/monitor_layout.h"

enum {
    RenderMaxSide = MaxMonitorSide   // the largest width or height the tool draws
};

struct RenderRequest {
    int width;                 // the picture's: the virtual screen's size, or the preview window's client size
    int height;
    DisplayLayout display;     // full screen: the monitors, the first the main one (one for a plain size)
    SYSTEMTIME time;           // wHour, wMinute and wSecond, and the date where one was given
    BOOL dated;                // the time came with a date (else today's is the tool's to take)
    SYSTEMTIME roundStart;     // when the round of middle pictures started: `time` unless given
    BOOL roundStartGiven;
    const WCHAR *outputPath;   // points into the arguments
    BOOL preview;
};

extern const char renderUsage[];   // the one-line usage message

// "640x480" or "1024x768+0+0,800x600+1024+0": the monitors, at most MaxMonitors, none
// empty, no two overlapping unless equal, their bounding box at most RenderMaxSide a side.
BOOL ParseRenderLayout(const WCHAR *text, RECT *monitors, int *count);
// The arguments after the program's name; FALSE for anything but the form above, and
// for --preview with anything but a plain size.
BOOL ParseRenderArguments(int count, const WCHAR *const *arguments, RenderRequest *request);
