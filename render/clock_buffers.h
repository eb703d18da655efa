// The clock's two off-screen buffers: their size, their lifetime, and how a frame
// reaches a device context.
#pragma once
#include <windows.h>

// A face buffer and a frame buffer, each a memory device context with a bitmap selected
// into it. The frame is width x height; the face is as large, or larger by a margin on every
// side where the picture moves a little each minute (the frame is then copied from the face
// at an offset, and the margin holds the wallpaper the move uncovers). faceDirty says the
// face buffer does not hold the face yet: set when the buffers are created, cleared once the
// face is drawn. faceDimmed: the face was darkened for the dimmed clock.
struct ClockBuffers {
    HDC faceDC;
    HBITMAP faceBitmap;
    HDC frameDC;
    HBITMAP frameBitmap;
    int width;
    int height;
    int margin;
    BOOL faceDirty;
    BOOL faceDimmed;
};

enum {
    PreviewBufferMaxSide = 4096   // the enlargement never makes a preview buffer side longer
};

// The buffer size for a window's client size. Saver mode: the client size. Preview:
// both sides times 768 / shorter side, so that the clock is drawn at a readable size
// and shrunk into the small window, but never so far that the longer side passes
// PreviewBufferMaxSide (a thin window would otherwise get hundreds of megabytes). A
// shorter side of 0 or above 768 keeps factor 1, and neither side is ever below 1 pixel.
void ChooseBufferSize(BOOL preview, int clientWidth, int clientHeight, int *width, int *height);

// Creates the frame buffer of width x height and the face buffer larger by `margin` on every
// side, compatible with windowDC (frame device context, face device context, frame bitmap,
// face bitmap), and marks the face dirty. Their contents are not cleared. FALSE when one of
// them could not be made (a size too large for the memory there is): then none is kept, and
// `buffers` holds only the size that was asked for.
BOOL CreateClockBuffers(HDC windowDC, int width, int height, int margin, ClockBuffers *buffers);

// Whether the buffers were made (and not released since).
BOOL ClockBuffersMade(const ClockBuffers *buffers);

// Releases the buffers: each device context before the bitmap selected into it. Safe
// to call again: what was released is not released twice.
void ReleaseClockBuffers(ClockBuffers *buffers);

// Copies the frame to width x height at x, y of `target`: one to one when that is the
// buffers' size, otherwise stretched (in practice shrunk) with half-tone averaging.
void PresentFrame(HDC target, int x, int y, int width, int height, const ClockBuffers *buffers);
