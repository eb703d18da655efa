#include "render/clock_screen.h"

#include "render/picture_shift.h"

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

void ReleaseClockScreen(ClockScreen *screen)
{
    for (int i = 0; i < MaxMonitors; ++i)
        ReleaseClockBuffers(&screen->clocks[i]);
    ZeroMemory(screen, sizeof(*screen));
}

void MarkClockFacesDirty(ClockScreen *screen)
{
    for (int i = 0; i < screen->layout.clockCount; ++i) {
        if (ClockBuffersMade(&screen->clocks[i])) {
            screen->clocks[i].faceDirty = TRUE;
            screen->clocks[i].faceDimmed = FALSE;
        }
        screen->frames[i].drawn = FALSE;
    }
}

void MarkClockFaceDrawn(ClockScreen *screen, int index)
{
    if (index < 0 || index >= screen->layout.clockCount)
        return;
    screen->clocks[index].faceDirty = FALSE;
    screen->frames[index].drawn = FALSE;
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
        HoldClockPictures(look, &held, &pictures);
        ClockInputs inputs;
        ZeroMemory(&inputs, sizeof(inputs));
        inputs.look = look;
        inputs.pictures = &pictures;
        ClockBuffers *clock = &screen->clocks[i];
        clock->faceDirty = FALSE;
        screen->frames[i].drawn = FALSE;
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

int SwapInNextFaces(ClockScreen *screen, ClockScreen *next)
{
    int swapped = 0;
    for (int i = 0; i < screen->layout.clockCount && i < next->layout.clockCount; ++i) {
        ClockBuffers *clock = &screen->clocks[i];
        ClockBuffers *face = &next->clocks[i];
        if (!ClockBuffersMade(clock) || !ClockFaceMade(face) || face->faceDirty || face->width != clock->width
            || face->height != clock->height || face->margin != clock->margin)
            continue;
        HDC faceDC = clock->faceDC;
        HBITMAP faceBitmap = clock->faceBitmap;
        clock->faceDC = face->faceDC;
        clock->faceBitmap = face->faceBitmap;
        clock->faceDirty = FALSE;
        clock->faceDimmed = FALSE;
        // A new face: the next drawing draws the frame whole.
        screen->frames[i].drawn = FALSE;
        face->faceDC = faceDC;
        face->faceBitmap = faceBitmap;
        ++swapped;
    }
    ReleaseClockScreen(next);
    return swapped;
}

void DimClockScreen(ClockScreen *screen)
{
    for (int i = 0; i < screen->layout.clockCount; ++i) {
        ClockBuffers *clock = &screen->clocks[i];
        if (!ClockFaceDrawn(screen, i) || clock->faceDimmed)
            continue;
        // A face that could not be darkened is tried again at the next drawing.
        if (DimClockFace(clock->faceDC, clock->width + 2 * clock->margin, clock->height + 2 * clock->margin)) {
            clock->faceDimmed = TRUE;
            screen->frames[i].drawn = FALSE;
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

const ClockScreenChanges *DrawClockScreenFrames(ClockScreen *screen, const ClockInputs *inputs,
                                                const SYSTEMTIME *time)
{
    ClockScreenChanges *changes = &screen->changes;
    changes->clockCount = screen->layout.clockCount;
    for (int i = 0; i < screen->layout.clockCount; ++i) {
        const ClockBuffers *clock = &screen->clocks[i];
        ClearClockAreas(&changes->frames[i]);
        if (!ClockFaceDrawn(screen, i)) {
            // Whatever the frame held, it is drawn whole once its face is there.
            screen->frames[i].drawn = FALSE;
            continue;
        }
        DrawClockFrameSince(clock->faceDC, clock->frameDC, clock->width, clock->height, clock->margin,
                            ClockOffsetAt(clock, time), inputs, time, &screen->frames[i], &screen->frames[i],
                            &changes->frames[i]);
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
