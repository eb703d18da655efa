// The render tool's command line: tickabee-render WIDTHxHEIGHT HH:MM:SS OUT.png [--preview]
#pragma once
#include <windows.h>

enum {
    RenderMaxSide = 16384   // the largest width or height the tool draws
};

struct RenderRequest {
    int width;                 // Saver: the frame size; preview: the window's client size
    int height;
    SYSTEMTIME time;           // only wHour, wMinute and wSecond are set
    const WCHAR *outputPath;   // points into the arguments
    BOOL preview;
};

extern const char renderUsage[];   // the one-line usage message

// "640x480": both sides 1..RenderMaxSide in decimal digits.
BOOL ParseRenderSize(const WCHAR *text, int *width, int *height);
// "10:08:30": hours 0..23, minutes and seconds 0..59, one or two digits each.
BOOL ParseRenderTime(const WCHAR *text, SYSTEMTIME *time);
// The arguments after the program's name; FALSE for anything but the form above.
BOOL ParseRenderArguments(int count, const WCHAR *const *arguments, RenderRequest *request);
