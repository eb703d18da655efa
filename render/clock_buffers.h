// The clock's two off-screen buffers: their size, their lifetime, and how a frame
// reaches a device context.
#pragma once
#include <windows.h>

#include "render/clock.h"   // ClockPatch

// A face buffer and a frame buffer, each a memory device context with a bitmap selected
// into it. The frame is width x height; the face is as large, or larger by a margin on every
// side where the picture moves a little each minute (the frame is then copied from the face
// at an offset, and the margin holds the wallpaper the move uncovers). faceDirty says the
// face buffer does not hold the face yet: set when the buffers are created, cleared once the
// face is drawn. faceDimmed: the face was darkened for the dimmed clock.
// The patch, a third and much smaller bitmap, holds what lies under every part a new second
// draws: the face with the hour and minute hands' shadows, over the bounds of everything the
// second hand, its tail, their shadows and the caps can reach (SecondReachSize). A whole frame
// fills it on the way; the seconds of that minute restore their areas from it and need not
// draw those two shadows again. Where it could not be made (patchDC NULL) every second draws
// them, as over the face alone.
struct ClockBuffers {
    HDC faceDC;
    HBITMAP faceBitmap;
    HDC frameDC;
    HBITMAP frameBitmap;
    HDC patchDC;
    HBITMAP patchBitmap;
    int patchWidth;
    int patchHeight;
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
// face bitmap), then the patch, and marks the face dirty. Their contents are not cleared. FALSE
// when the face or the frame could not be made (a size too large for the memory there is):
// then none is kept, and `buffers` holds only the size that was asked for. A patch that could
// not be made is left out (the buffers are made without it).
BOOL CreateClockBuffers(HDC windowDC, int width, int height, int margin, ClockBuffers *buffers);

// Whether the buffers were made (and not released since).
BOOL ClockBuffersMade(const ClockBuffers *buffers);

// Releases the buffers (the patch too): each device context before the bitmap selected into it. Safe
// to call again: what was released is not released twice.
void ReleaseClockBuffers(ClockBuffers *buffers);

// The buffers' patch as the frame's drawing takes it; dc NULL when there is none.
ClockPatch ClockBuffersPatch(const ClockBuffers *buffers);

// Copies the frame to width x height at x, y of `target`: one to one when that is the
// buffers' size, otherwise stretched (in practice shrunk) with half-tone averaging.
void PresentFrame(HDC target, int x, int y, int width, int height, const ClockBuffers *buffers);
