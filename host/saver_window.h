// The window that shows the clock, full screen or in the preview.
#pragma once
#include <windows.h>

LRESULT CALLBACK SaverWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
