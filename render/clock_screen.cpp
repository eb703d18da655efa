#include "render/clock_screen.h"

#include <string.h>

#include "render/clock_math.h"
#include "render/picture_shift.h"

enum {
    FaceBandRows = 32,   // the rows of two faces compared at a time
    FadeBandRows = 128   // the rows of a fade's blend at a time
};

// Clock `index`'s face changed or is gone: no clock copies its seconds from it, and it and the
// clocks after it that have no twin compare their faces again at their next drawing.
static void ForgetFaceTwins(ClockScreen *screen, int index)
{
    screen->faceTwins[index] = 0;
    screen->facesCompared[index] = FALSE;
    for (int i = index + 1; i < MaxMonitors; ++i) {
        if (screen->faceTwins[i] == index + 1 || screen->faceTwins[i] == 0) {
            screen->faceTwins[i] = 0;
            screen->facesCompared[i] = FALSE;
        }
    }
}

// Makes the buffers of clock `index` of the layout already in `screen`, of width x height;
// with `shift` its face gets the margin its picture moves within.
static BOOL MakeClock(HDC pattern, ClockScreen *screen, int index, int width, int height, BOOL shift)
{
    int margin = shift ? ShiftReach(width, height) : 0;
    return CreateClockBuffers(pattern, width, height, margin, &screen->clocks[index]);
}

BOOL BuildMonitorClocks(HDC pattern, const DisplayLayout *display, BOOL mainOnly, BOOL shift, ClockScreen *screen)
{
    ReleaseClockScreen(screen);
    ComputeMonitorLayout(display, mainOnly, &screen->layout);
    BOOL allMade = TRUE;
    for (int i = 0; i < screen->layout.clockCount; ++i) {
        const ClockPlace *place = &screen->layout.clocks[i];
        if (!MakeClock(pattern, screen, i, place->width, place->height, shift))
            allMade = FALSE;
    }
    screen->blackPending = TRUE;
    return allMade;
}

BOOL BuildPreviewClock(HDC pattern, int clientWidth, int clientHeight, ClockScreen *screen)
{
    ReleaseClockScreen(screen);
    screen->layout.clockCount = 1;
    ClockPlace *place = &screen->layout.clocks[0];
    place->width = clientWidth > 0 ? clientWidth : 0;
    place->height = clientHeight > 0 ? clientHeight : 0;
    int width = 0;
    int height = 0;
    ChooseBufferSize(TRUE, clientWidth, clientHeight, &width, &height);
    screen->blackPending = TRUE;
    return MakeClock(pattern, screen, 0, width, height, FALSE);
}

// Releases clock `index`'s old face of a fade, if it has one.
static void ReleaseFadeFace(ClockScreen *screen, int index)
{
    if (screen->fadeDC[index] != NULL)
        DeleteDC(screen->fadeDC[index]);
    if (screen->fadeBitmap[index] != NULL)
        DeleteObject(screen->fadeBitmap[index]);
    screen->fadeDC[index] = NULL;
    screen->fadeBitmap[index] = NULL;
}

void ReleaseClockScreen(ClockScreen *screen)
{
    for (int i = 0; i < MaxMonitors; ++i) {
        ReleaseClockBuffers(&screen->clocks[i]);
        ReleaseFadeFace(screen, i);
    }
    ZeroMemory(screen, sizeof(*screen));
}

void MarkClockFacesDirty(ClockScreen *screen)
{
    for (int i = 0; i < screen->layout.clockCount; ++i) {
        ReleaseFadeFace(screen, i);
        if (ClockBuffersMade(&screen->clocks[i])) {
            screen->clocks[i].faceDirty = TRUE;
            screen->clocks[i].faceDimmed = FALSE;
        }
        screen->frames[i].drawn = FALSE;
        ForgetFaceTwins(screen, i);
    }
}

void MarkClockFaceDrawn(ClockScreen *screen, int index)
{
    if (index < 0 || index >= screen->layout.clockCount)
        return;
    ReleaseFadeFace(screen, index);
    screen->clocks[index].faceDirty = FALSE;
    screen->frames[index].drawn = FALSE;
    ForgetFaceTwins(screen, index);
}

void ForgetClockFrames(ClockScreen *screen)
{
    for (int i = 0; i < MaxMonitors; ++i)
        screen->frames[i].drawn = FALSE;
}

BOOL ClockFaceDrawn(const ClockScreen *screen, int index)
{
    return index >= 0 && index < screen->layout.clockCount && ClockBuffersMade(&screen->clocks[index])
        && !screen->clocks[index].faceDirty;
}

// Whether a clock has its face buffer (a clock of a screen has its frame too, faces drawn ahead have none).
static BOOL ClockFaceMade(const ClockBuffers *clock)
{
    return clock->faceDC != NULL && clock->faceBitmap != NULL;
}

BOOL ClockFaceToDraw(const ClockScreen *screen, int index)
{
    return index >= 0 && index < screen->layout.clockCount && ClockFaceMade(&screen->clocks[index])
        && screen->clocks[index].faceDirty;
}

void MarkClockFaceDirty(ClockScreen *screen, int index)
{
    if (index < 0 || index >= screen->layout.clockCount)
        return;
    ReleaseFadeFace(screen, index);
    if (ClockFaceMade(&screen->clocks[index])) {
        screen->clocks[index].faceDirty = TRUE;
        screen->clocks[index].faceDimmed = FALSE;
    }
    screen->frames[index].drawn = FALSE;
    ForgetFaceTwins(screen, index);
}

BOOL ClockScreenHasFacesToDraw(const ClockScreen *screen)
{
    for (int i = 0; i < screen->layout.clockCount; ++i) {
        if (ClockFaceToDraw(screen, i))
            return TRUE;
    }
    return FALSE;
}

// The faces still to be drawn, clock i's for looks[i * lookStep] (a step of 0: one look for all).
static void DrawFacesOf(ClockScreen *screen, const ClockLook *looks, int lookStep)
{
    if (!ClockScreenHasFacesToDraw(screen))
        return;
    ClockPictures pictures;
    ZeroMemory(&pictures, sizeof(pictures));
    const ClockLook *held = NULL;
    for (int i = 0; i < screen->layout.clockCount; ++i) {
        if (!ClockFaceToDraw(screen, i))
            continue;
        const ClockLook *look = &looks[i * lookStep];
        const ClockBuffers *buffers = &screen->clocks[i];
        PictureTarget target = ClockPictureTarget(look, buffers->width, buffers->height, buffers->margin);
        HoldClockPictures(look, &target, buffers->width + 2 * buffers->margin, buffers->height + 2 * buffers->margin,
                          &held, &pictures);
        ClockInputs inputs;
        ZeroMemory(&inputs, sizeof(inputs));
        inputs.look = look;
        inputs.pictures = &pictures;
        ClockBuffers *clock = &screen->clocks[i];
        clock->faceDirty = FALSE;
        screen->frames[i].drawn = FALSE;
        ForgetFaceTwins(screen, i);
        DrawClockFaceAt(clock->faceDC, clock->width, clock->height, clock->margin, &inputs);
    }
    ReleaseClockPictures(&pictures);
}

void DrawClockScreenFacesEach(ClockScreen *screen, const ClockLook *looks)
{
    DrawFacesOf(screen, looks, 1);
}

void DrawClockScreenFaces(ClockScreen *screen, const ClockLook *look)
{
    DrawFacesOf(screen, look, 0);
}

BOOL BuildNextFaces(HDC pattern, const ClockScreen *screen, ClockScreen *next)
{
    ReleaseClockScreen(next);
    next->layout = screen->layout;
    BOOL allMade = TRUE;
    for (int i = 0; i < screen->layout.clockCount; ++i) {
        const ClockBuffers *clock = &screen->clocks[i];
        if (!ClockBuffersMade(clock))
            continue;
        ClockBuffers *face = &next->clocks[i];
        face->width = clock->width;
        face->height = clock->height;
        face->margin = clock->margin;
        face->faceDC = CreateCompatibleDC(pattern);
        face->faceBitmap =
            CreateCompatibleBitmap(pattern, clock->width + 2 * clock->margin, clock->height + 2 * clock->margin);
        if (!ClockFaceMade(face)) {
            ReleaseClockBuffers(face);
            allMade = FALSE;
            continue;
        }
        SelectObject(face->faceDC, face->faceBitmap);
        face->faceDirty = TRUE;
    }
    return allMade;
}

// Puts the drawn faces of `next` in place of the clocks' faces; with `fade` each face put away
// becomes its clock's fade face, otherwise it is released with `next`.
static int SwapInFaces(ClockScreen *screen, ClockScreen *next, BOOL fade)
{
    EndClockScreenFade(screen);
    int swapped = 0;
    for (int i = 0; i < screen->layout.clockCount && i < next->layout.clockCount; ++i) {
        ClockBuffers *clock = &screen->clocks[i];
        ClockBuffers *face = &next->clocks[i];
        if (!ClockBuffersMade(clock) || !ClockFaceMade(face) || face->faceDirty || face->width != clock->width
            || face->height != clock->height || face->margin != clock->margin)
            continue;
        HDC faceDC = clock->faceDC;
        HBITMAP faceBitmap = clock->faceBitmap;
        // A face not drawn yet is no picture to fade from.
        BOOL fadeFrom = fade && !clock->faceDirty;
        clock->faceDC = face->faceDC;
        clock->faceBitmap = face->faceBitmap;
        clock->faceDirty = FALSE;
        clock->faceDimmed = FALSE;
        // A new face: the next drawing draws the frame whole.
        screen->frames[i].drawn = FALSE;
        ForgetFaceTwins(screen, i);
        if (fadeFrom) {
            screen->fadeDC[i] = faceDC;
            screen->fadeBitmap[i] = faceBitmap;
            face->faceDC = NULL;
            face->faceBitmap = NULL;
        } else {
            face->faceDC = faceDC;
            face->faceBitmap = faceBitmap;
        }
        ++swapped;
    }
    screen->fadeLevel = 0;
    ReleaseClockScreen(next);
    return swapped;
}

int SwapInNextFaces(ClockScreen *screen, ClockScreen *next)
{
    return SwapInFaces(screen, next, FALSE);
}

int FadeInNextFaces(ClockScreen *screen, ClockScreen *next)
{
    SwapInFaces(screen, next, TRUE);
    int fading = 0;
    for (int i = 0; i < MaxMonitors; ++i)
        fading += screen->fadeDC[i] != NULL ? 1 : 0;
    return fading;
}

BOOL ClockScreenFading(const ClockScreen *screen)
{
    for (int i = 0; i < MaxMonitors; ++i) {
        if (screen->fadeDC[i] != NULL)
            return TRUE;
    }
    return FALSE;
}

void StepClockScreenFade(ClockScreen *screen, int level)
{
    if (!ClockScreenFading(screen))
        return;
    if (level >= 255) {
        EndClockScreenFade(screen);
        return;
    }
    int alpha = FadeStepAlpha(screen->fadeLevel, level);
    if (alpha <= 0)
        return;
    BLENDFUNCTION blend = {AC_SRC_OVER, 0, (BYTE)alpha, 0};
    for (int i = 0; i < screen->layout.clockCount; ++i) {
        const ClockBuffers *clock = &screen->clocks[i];
        if (screen->fadeDC[i] == NULL)
            continue;
        int width = clock->width + 2 * clock->margin;
        int height = clock->height + 2 * clock->margin;
        // A band of rows at a time, so that no blend needs a copy of a whole face on its way. A
        // blend that fails leaves the old face a step longer; the fade still ends on the new one.
        for (int y = 0; y < height; y += FadeBandRows) {
            int rows = height - y < FadeBandRows ? height - y : FadeBandRows;
            AlphaBlend(screen->fadeDC[i], 0, y, width, rows, clock->faceDC, 0, y, width, rows, blend);
        }
        screen->frames[i].drawn = FALSE;
    }
    GdiFlush();
    screen->fadeLevel = level;
}

void EndClockScreenFade(ClockScreen *screen)
{
    for (int i = 0; i < MaxMonitors; ++i) {
        if (screen->fadeDC[i] == NULL && screen->fadeBitmap[i] == NULL)
            continue;
        ReleaseFadeFace(screen, i);
        screen->frames[i].drawn = FALSE;
    }
    screen->fadeLevel = 0;
}

void DimClockScreen(ClockScreen *screen)
{
    EndClockScreenFade(screen);
    for (int i = 0; i < screen->layout.clockCount; ++i) {
        ClockBuffers *clock = &screen->clocks[i];
        if (!ClockFaceDrawn(screen, i) || clock->faceDimmed)
            continue;
        // A face that could not be darkened is tried again at the next drawing.
        if (DimClockFace(clock->faceDC, clock->width + 2 * clock->margin, clock->height + 2 * clock->margin)) {
            clock->faceDimmed = TRUE;
            screen->frames[i].drawn = FALSE;
            ForgetFaceTwins(screen, i);
        }
    }
}

POINT ClockOffsetAt(const ClockBuffers *clock, const SYSTEMTIME *time)
{
    POINT home = {0, 0};
    if (clock->margin <= 0)
        return home;
    return ShiftOffset(time->wHour * 60 + time->wMinute, clock->width, clock->height);
}

// Whether two clocks' buffers have the same sizes and margins.
static BOOL SameClockSizes(const ClockBuffers *a, const ClockBuffers *b)
{
    return a->width == b->width && a->height == b->height && a->margin == b->margin;
}

// Whether two frames show the same: the same time, place, colours and patch, both drawn.
static BOOL SameFrameRecords(const ClockFrameRecord *a, const ClockFrameRecord *b)
{
    return a->drawn && b->drawn && a->hour == b->hour && a->minute == b->minute && a->second == b->second
        && a->offset.x == b->offset.x && a->offset.y == b->offset.y && a->overlay == b->overlay
        && a->fullColor == b->fullColor && a->darkColor == b->darkColor && EqualRect(&a->patch, &b->patch);
}

// Whether two faces of the same size hold the same pixels, copied a band of rows at a time
// into a bitmap of their own. FALSE when that bitmap cannot be made.
static BOOL SameFacePixels(const ClockBuffers *a, const ClockBuffers *b)
{
    int width = a->width + 2 * a->margin;
    int height = a->height + 2 * a->margin;
    BITMAPINFO info;
    ZeroMemory(&info, sizeof(info));
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -2 * FaceBandRows;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    HDC bandDC = CreateCompatibleDC(a->faceDC);
    void *bits = NULL;
    HBITMAP band = bandDC != NULL ? CreateDIBSection(bandDC, &info, DIB_RGB_COLORS, &bits, NULL, 0) : NULL;
    BOOL same = band != NULL && bits != NULL;
    if (same) {
        HGDIOBJ previous = SelectObject(bandDC, band);
        const BYTE *first = (const BYTE *)bits;
        const BYTE *second = first + (size_t)FaceBandRows * width * 4;
        for (int y = 0; y < height && same; y += FaceBandRows) {
            int rows = height - y < FaceBandRows ? height - y : FaceBandRows;
            BitBlt(bandDC, 0, 0, width, rows, a->faceDC, 0, y, SRCCOPY);
            BitBlt(bandDC, 0, FaceBandRows, width, rows, b->faceDC, 0, y, SRCCOPY);
            GdiFlush();
            same = memcmp(first, second, (size_t)rows * width * 4) == 0;
        }
        SelectObject(bandDC, previous);
    }
    if (band != NULL)
        DeleteObject(band);
    if (bandDC != NULL)
        DeleteDC(bandDC);
    return same;
}

// Clock `index` was just drawn: unless its face was compared since it changed, it is compared
// with the earlier clocks of its size whose frames show the same time, place and colours (a
// frame drawn in part holds the same pixels as one drawn whole, so the frames are the same
// where the faces are).
static void FindFaceTwin(ClockScreen *screen, int index)
{
    if (screen->facesCompared[index])
        return;
    screen->facesCompared[index] = TRUE;
    screen->faceTwins[index] = 0;
    const ClockBuffers *clock = &screen->clocks[index];
    for (int i = 0; i < index; ++i) {
        if (SameClockSizes(&screen->clocks[i], clock)
            && SameFrameRecords(&screen->frames[i], &screen->frames[index])
            && SameFacePixels(&screen->clocks[i], clock)) {
            screen->faceTwins[index] = i + 1;
            return;
        }
    }
}

// Clock `index`'s second copied from its twin's frame, which showed what it shows (`before`)
// and has just drawn only the second again: the same areas copied, the same record taken.
// FALSE when it has no such twin (or the copy could not be clipped): it draws for itself.
static BOOL CopyTwinSecond(ClockScreen *screen, int index, const ClockFrameRecord *before,
                           const FrameChange *drawnAs)
{
    int twin = screen->faceTwins[index] - 1;
    // A fading clock's frame comes from its blend, which its twin's face does not hold.
    if (twin < 0 || twin >= index || screen->fadeDC[index] != NULL || screen->fadeDC[twin] != NULL
        || drawnAs[twin] != FrameSecondOnly
        || !SameClockSizes(&screen->clocks[twin], &screen->clocks[index])
        || !SameFrameRecords(&before[twin], &before[index]))
        return FALSE;
    const ClockAreas *areas = &screen->changes.frames[twin];
    HRGN region = CreateClockAreasRegion(areas, 0, 0);
    if (region == NULL)
        return FALSE;
    const ClockBuffers *clock = &screen->clocks[index];
    SelectClipRgn(clock->frameDC, region);
    BitBlt(clock->frameDC, 0, 0, clock->width, clock->height, screen->clocks[twin].frameDC, 0, 0, SRCCOPY);
    SelectClipRgn(clock->frameDC, NULL);
    DeleteObject(region);
    screen->frames[index] = screen->frames[twin];
    screen->changes.frames[index] = *areas;
    return TRUE;
}

const ClockScreenChanges *DrawClockScreenFrames(ClockScreen *screen, const ClockInputs *inputs,
                                                const SYSTEMTIME *time)
{
    ClockScreenChanges *changes = &screen->changes;
    changes->clockCount = screen->layout.clockCount;
    // What each frame showed before this drawing, and how it got to the time (unchanged when
    // it was not drawn).
    ClockFrameRecord before[MaxMonitors];
    FrameChange drawnAs[MaxMonitors];
    for (int i = 0; i < screen->layout.clockCount; ++i) {
        const ClockBuffers *clock = &screen->clocks[i];
        ClearClockAreas(&changes->frames[i]);
        before[i] = screen->frames[i];
        drawnAs[i] = FrameUnchanged;
        if (!ClockFaceDrawn(screen, i)) {
            // Whatever the frame held, it is drawn whole once its face is there.
            screen->frames[i].drawn = FALSE;
            continue;
        }
        if (CopyTwinSecond(screen, i, before, drawnAs)) {
            drawnAs[i] = FrameSecondOnly;
            continue;
        }
        ClockPatch patch = ClockBuffersPatch(clock);
        HDC faceDC = screen->fadeDC[i] != NULL ? screen->fadeDC[i] : clock->faceDC;
        FrameChange change =
            DrawClockFrameSince(faceDC, clock->frameDC, clock->width, clock->height, clock->margin,
                                ClockOffsetAt(clock, time), inputs, time, &patch, &screen->frames[i],
                                &screen->frames[i], &changes->frames[i]);
        if (!screen->frames[i].drawn)
            continue;
        drawnAs[i] = change;
        FindFaceTwin(screen, i);
    }
    return changes;
}

const ClockScreenChanges *DrawClockScreen(ClockScreen *screen, const ClockInputs *inputs, const SYSTEMTIME *time)
{
    if (inputs->clockLooks != NULL)
        DrawClockScreenFacesEach(screen, inputs->clockLooks);
    else
        DrawClockScreenFaces(screen, inputs->look);
    if (inputs->dimmed)
        DimClockScreen(screen);
    return DrawClockScreenFrames(screen, inputs, time);
}

// Whether clock `index` is shown one to one (full screen), not shrunk (the preview).
static BOOL ShownOneToOne(const ClockScreen *screen, int index)
{
    const ClockPlace *place = &screen->layout.clocks[index];
    const ClockBuffers *clock = &screen->clocks[index];
    return place->width == clock->width && place->height == clock->height;
}

HRGN CreateClockScreenChangesRegion(const ClockScreen *screen)
{
    const ClockScreenChanges *changes = &screen->changes;
    HRGN region = NULL;
    for (int i = 0; i < changes->clockCount && i < screen->layout.clockCount; ++i) {
        const ClockAreas *areas = &changes->frames[i];
        if (areas->count == 0)
            continue;
        const ClockPlace *place = &screen->layout.clocks[i];
        HRGN part = NULL;
        if (ShownOneToOne(screen, i))
            part = CreateClockAreasRegion(areas, place->x, place->y);
        else
            part = CreateRectRgn(place->x, place->y, place->x + place->width, place->y + place->height);
        if (part == NULL)
            continue;
        if (region == NULL) {
            region = part;
        } else {
            CombineRgn(region, region, part, RGN_OR);
            DeleteObject(part);
        }
    }
    return region;
}

long long ClockScreenRestoredPixels(const ClockScreen *screen)
{
    long long pixels = 0;
    for (int i = 0; i < screen->changes.clockCount; ++i)
        pixels += AreaPixels(&screen->changes.frames[i]);
    return pixels;
}

long long ClockScreenPresentedPixels(const ClockScreen *screen)
{
    long long pixels = 0;
    for (int i = 0; i < screen->changes.clockCount && i < screen->layout.clockCount; ++i) {
        const ClockAreas *areas = &screen->changes.frames[i];
        if (areas->count == 0)
            continue;
        const ClockPlace *place = &screen->layout.clocks[i];
        pixels += ShownOneToOne(screen, i) ? AreaPixels(areas) : (long long)place->width * place->height;
    }
    return pixels;
}

// Paints black what no clock with a face covers.
static void PaintUncovered(const ClockScreen *screen, HDC target, const RECT *area)
{
    int saved = SaveDC(target);
    for (int i = 0; i < screen->layout.clockCount; ++i) {
        const ClockPlace *place = &screen->layout.clocks[i];
        if (ClockFaceDrawn(screen, i))
            ExcludeClipRect(target, place->x, place->y, place->x + place->width, place->y + place->height);
    }
    FillRect(target, area, (HBRUSH)GetStockObject(BLACK_BRUSH));
    RestoreDC(target, saved);
}

void PresentClockScreen(ClockScreen *screen, HDC target, const RECT *area)
{
    if (screen->blackPending)
        PaintUncovered(screen, target, area);
    screen->blackPending = FALSE;
    for (int i = 0; i < screen->layout.clockCount; ++i) {
        const ClockPlace *place = &screen->layout.clocks[i];
        if (ClockFaceDrawn(screen, i))
            PresentFrame(target, place->x, place->y, place->width, place->height, &screen->clocks[i]);
    }
}

void PresentClockScreenChanges(ClockScreen *screen, HDC target, const RECT *area)
{
    HRGN region = CreateClockScreenChangesRegion(screen);
    if (region == NULL)
        return;
    int saved = SaveDC(target);
    ExtSelectClipRgn(target, region, RGN_AND);
    PresentClockScreen(screen, target, area);
    RestoreDC(target, saved);
    DeleteObject(region);
}
