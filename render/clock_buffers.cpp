#include "render/clock_buffers.h"

#include "render/clock_areas.h"
#include "render/clock_math.h"

void ChooseBufferSize(BOOL preview, int clientWidth, int clientHeight, int *width, int *height)
{
    int w = clientWidth > 0 ? clientWidth : 1;
    int h = clientHeight > 0 ? clientHeight : 1;
    if (preview) {
        int shorter = clientWidth < clientHeight ? clientWidth : clientHeight;
        int longer = w > h ? w : h;
        int factor = shorter > 0 ? 768 / shorter : 1;
        if (factor > PreviewBufferMaxSide / longer)
            factor = PreviewBufferMaxSide / longer;
        if (factor < 1)
            factor = 1;
        w *= factor;
        h *= factor;
    }
    *width = w;
    *height = h;
}

// The patch of a frame of width x height: as large as the second's reach, never larger than
// the frame it is cut to.
static void CreatePatch(HDC windowDC, int width, int height, ClockBuffers *buffers)
{
    ClockGeometry geometry = ComputeClockGeometry(width, height);
    SIZE size = SecondReachSize(geometry.dialRadius, geometry.unit);
    int patchWidth = size.cx < width ? size.cx : width;
    int patchHeight = size.cy < height ? size.cy : height;
    if (patchWidth <= 0 || patchHeight <= 0)
        return;
    buffers->patchDC = CreateCompatibleDC(windowDC);
    buffers->patchBitmap = CreateCompatibleBitmap(windowDC, patchWidth, patchHeight);
    if (buffers->patchDC == NULL || buffers->patchBitmap == NULL) {
        if (buffers->patchDC != NULL)
            DeleteDC(buffers->patchDC);
        if (buffers->patchBitmap != NULL)
            DeleteObject(buffers->patchBitmap);
        buffers->patchDC = NULL;
        buffers->patchBitmap = NULL;
        return;
    }
    SelectObject(buffers->patchDC, buffers->patchBitmap);
    buffers->patchWidth = patchWidth;
    buffers->patchHeight = patchHeight;
}

BOOL CreateClockBuffers(HDC windowDC, int width, int height, int margin, ClockBuffers *buffers)
{
    ZeroMemory(buffers, sizeof(*buffers));
    if (margin < 0)
        margin = 0;
    buffers->frameDC = CreateCompatibleDC(windowDC);
    buffers->faceDC = CreateCompatibleDC(windowDC);
    buffers->frameBitmap = CreateCompatibleBitmap(windowDC, width, height);
    buffers->faceBitmap = CreateCompatibleBitmap(windowDC, width + 2 * margin, height + 2 * margin);
    if (!ClockBuffersMade(buffers)) {
        ReleaseClockBuffers(buffers);
        buffers->width = width;
        buffers->height = height;
        return FALSE;
    }
    SelectObject(buffers->frameDC, buffers->frameBitmap);
    SelectObject(buffers->faceDC, buffers->faceBitmap);
    CreatePatch(windowDC, width, height, buffers);
    buffers->width = width;
    buffers->height = height;
    buffers->margin = margin;
    buffers->faceDirty = TRUE;
    return TRUE;
}

BOOL ClockBuffersMade(const ClockBuffers *buffers)
{
    return buffers->faceDC != NULL && buffers->frameDC != NULL && buffers->faceBitmap != NULL
        && buffers->frameBitmap != NULL;
}

void ReleaseClockBuffers(ClockBuffers *buffers)
{
    if (buffers->faceDC != NULL)
        DeleteDC(buffers->faceDC);
    if (buffers->faceBitmap != NULL)
        DeleteObject(buffers->faceBitmap);
    if (buffers->frameDC != NULL)
        DeleteDC(buffers->frameDC);
    if (buffers->frameBitmap != NULL)
        DeleteObject(buffers->frameBitmap);
    if (buffers->patchDC != NULL)
        DeleteDC(buffers->patchDC);
    if (buffers->patchBitmap != NULL)
        DeleteObject(buffers->patchBitmap);
    ZeroMemory(buffers, sizeof(*buffers));
}

ClockPatch ClockBuffersPatch(const ClockBuffers *buffers)
{
    ClockPatch patch = {buffers->patchDC, buffers->patchWidth, buffers->patchHeight};
    return patch;
}

void PresentFrame(HDC target, int x, int y, int width, int height, const ClockBuffers *buffers)
{
    if (width == buffers->width && height == buffers->height) {
        BitBlt(target, x, y, width, height, buffers->frameDC, 0, 0, SRCCOPY);
        return;
    }
    // After choosing half-tone, Windows wants the brush origin set again, or the
    // averaged pixels come out shifted.
    SetStretchBltMode(target, HALFTONE);
    SetBrushOrgEx(target, 0, 0, NULL);
    StretchBlt(target, x, y, width, height, buffers->frameDC, 0, 0, buffers->width, buffers->height, SRCCOPY);
}
