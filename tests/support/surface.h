// 32-bit top-down surfaces the tests draw into and read back, pixel by pixel.
#pragma once
#include <windows.h>

// The header of a 32-bit top-down BI_RGB bitmap of width x height.
BITMAPINFO TopDownBitmapInfo(int width, int height);

// A memory device context with a 32-bit top-down DIB section selected into it.
// A guarded surface keeps its pixels in a larger block of memory, between
// guardRows rows of guard pixels above and below, to show any write past its pixels.
struct Surface {
    HDC dc;
    HBITMAP bitmap;
    HGDIOBJ previous;
    DWORD *bits;
    int width, height;
    HANDLE memory;    // the block of a guarded surface, else NULL
    DWORD *block;     // the block's first guard pixel, else NULL
    int guardRows;
};

// Made width x height and filled with `fill` (a guarded surface's guard pixels hold
// guardPixel); FALSE when the platform refused it.
BOOL MakeSurface(Surface *surface, int width, int height, COLORREF fill);
BOOL MakeGuardedSurface(Surface *surface, int width, int height, COLORREF fill, int guardRows);
void FreeSurface(Surface *surface);

COLORREF SurfacePixel(const Surface &surface, int x, int y);
// How many of the surface's pixels are `color`.
int SurfacePixelsOf(const Surface &surface, COLORREF color);

// The value every guard pixel holds, and how many guard pixels hold another.
const DWORD guardPixel = 0x00C0FFEE;
int ChangedGuardPixels(const Surface &surface);

// White within a few levels (anti-aliasing and scaling leave white a little off).
bool IsWhite(COLORREF color);
