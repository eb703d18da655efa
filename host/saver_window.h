// The window that shows the clock, full screen or in the preview.
#pragma once
#include <windows.h>

#include "render/clock.h"

LRESULT CALLBACK SaverWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// The buffer size for a window's client size. Saver mode: the client size. Preview:
// both sides times 768 / shorter side, so that the clock is drawn at a readable size
// and shrunk into the small window. A shorter side of 0 or above 768 keeps factor 1,
// and neither side is ever below 1 pixel.
void ChooseBufferSize(BOOL preview, int clientWidth, int clientHeight, int *width, int *height);

// The movement rule: true when the cursor moved more than 10 pixels on either axis
// from the reference (exactly 10 on both axes is no jump).
BOOL IsCursorJump(POINT reference, POINT position);

// Creates the frame and face buffers of width x height, compatible with windowDC
// (frame device context, face device context, frame bitmap, face bitmap). Their
// contents are not cleared.
void CreateClockBuffers(HDC windowDC, int width, int height, ClockBuffers *buffers);

// Releases the buffers: each device context before the bitmap selected into it. Safe
// to call again: what was released is not released twice.
void ReleaseClockBuffers(ClockBuffers *buffers);
