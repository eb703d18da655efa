// The window that shows the clock, full screen or in the preview.
#pragma once
#include <windows.h>

LRESULT CALLBACK SaverWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// The movement rule: true when the cursor moved more than 10 pixels on either axis
// from the reference (exactly 10 on both axes is no jump).
BOOL IsCursorJump(POINT reference, POINT position);
