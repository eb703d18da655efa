// The DPI a window is shown at, for sizes given in pixels at 96 DPI.
#pragma once
#include <windows.h>

// The window's own DPI where the system has per-monitor DPI (GetDpiForWindow, looked up at
// run time: Windows 7 and 8 have none), else the system's.
UINT WindowDpi(HWND window);
