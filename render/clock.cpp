// The drawing entry: the set-up every call shares, then the face (when asked) and the frame.
#include "render/clock.h"

#include "render/clock_parts.h"
#include "render/picture_loading.h"
#include "render/picture_path.h"

#include <wchar.h>

SYSTEMTIME ClockTime(int hour, int minute, int second)
{
    SYSTEMTIME time;
    ZeroMemory(&time, sizeof(time));
    time.wHour = (WORD)hour;
    time.wMinute = (WORD)minute;
    time.wSecond = (WORD)second;
    return time;
}

// A picture of `subfolder`, the user's own copy where there is one, else the install folder's;
// NULL when the path is unusable, the file does not load or the picture is too large to decode.
static GpImage *LoadLookPicture(const ClockLook *look, const WCHAR *subfolder, const WCHAR *file, BOOL fullPath)
{
    if (fullPath)
        return LoadLimitedPicture(file);
    WCHAR path[PicturePathChars];
    if (!FindPicturePath(path, ARRAYSIZE(path), look->userFolder, look->installFolder, subfolder, file))
        return NULL;
    return LoadLimitedPicture(path);
}

void LoadClockWallpaper(const ClockLook *look, ClockPictures *pictures)
{
    pictures->wallpaper = LoadLookPicture(look, wallpaperFolderName, look->wallpaperName, look->wallpaperIsPath);
}

void LoadClockMiddlePicture(const ClockLook *look, ClockPictures *pictures)
{
    pictures->picture = LoadClockPicture(look);
}

GpImage *LoadClockPicture(const ClockLook *look)
{
    return LoadLookPicture(look, imageFolderName, look->pictureName, look->pictureIsPath);
}

void ReleaseClockPicture(ClockPictures *pictures)
{
    if (pictures->picture != NULL)
        GdipDisposeImage(pictures->picture);
    pictures->picture = NULL;
}

BOOL SameClockPicture(const ClockLook *a, const ClockLook *b)
{
    return a->pictureIsPath == b->pictureIsPath && wcscmp(a->pictureName, b->pictureName) == 0;
}

void HoldClockPictures(const ClockLook *look, const ClockLook **held, ClockPictures *pictures)
{
    if (*held == NULL) {
        LoadClockPictures(look, pictures);
    } else if (!SameClockPicture(*held, look)) {
        ReleaseClockPicture(pictures);
        pictures->picture = LoadClockPicture(look);
    }
    *held = look;
}

void LoadClockPictures(const ClockLook *look, ClockPictures *pictures)
{
    LoadClockWallpaper(look, pictures);
    LoadClockMiddlePicture(look, pictures);
}

void ReleaseClockPictures(ClockPictures *pictures)
{
    if (pictures->wallpaper != NULL)
        GdipDisposeImage(pictures->wallpaper);
    if (pictures->picture != NULL)
        GdipDisposeImage(pictures->picture);
    ZeroMemory(pictures, sizeof(*pictures));
}

// What the face and the frame share: the geometry, the colours and the one solid brush.
static BOOL BeginClockDrawing(int width, int height, const ClockInputs *inputs, ClockFrameInputs *frame)
{
    ZeroMemory(frame, sizeof(*frame));
    if (width <= 0 || height <= 0)
        return FALSE;
    frame->geometry = ComputeClockGeometry(width, height);
    GdipCreateSolidFill(0xFFFFFFFF, &frame->brush);
    frame->fullColor = FullColorFrom(inputs->look->baseColor);
    frame->darkColor = DarkColorFrom(inputs->look->baseColor);
    if (inputs->dimmed) {
        frame->fullColor = DimmedColor(frame->fullColor);
        frame->darkColor = DimmedColor(frame->darkColor);
    }
    return TRUE;
}

static void EndClockDrawing(ClockFrameInputs *frame)
{
    if (frame->brush != NULL)
        GdipDeleteBrush((GpBrush *)frame->brush);
    frame->brush = NULL;
}

static void DrawFace(HDC faceDC, int width, int height, int margin, const ClockInputs *inputs,
                     const ClockFrameInputs *frame)
{
    ClockPictures none;
    ZeroMemory(&none, sizeof(none));
    DrawClockFace(faceDC, width, height, margin, frame, inputs->look,
                  inputs->pictures != NULL ? inputs->pictures : &none);
}

void DrawClockFaceAt(HDC faceDC, int width, int height, int margin, const ClockInputs *inputs)
{
    ClockFrameInputs frame;
    if (!BeginClockDrawing(width, height, inputs, &frame))
        return;
    DrawFace(faceDC, width, height, margin, inputs, &frame);
    EndClockDrawing(&frame);
}

void DrawClockFrameAt(HDC faceDC, HDC frameDC, int width, int height, int margin, POINT offset,
                      const ClockInputs *inputs, const SYSTEMTIME *time)
{
    ClockFrameInputs frame;
    if (!BeginClockDrawing(width, height, inputs, &frame))
        return;
    DrawClockFrame(frameDC, faceDC, width, height, margin, offset, &frame, inputs->homePageOverlay, time, NULL, NULL);
    EndClockDrawing(&frame);
}

// Where the patch is to hold the frame's face and shadows: the second's reach in this frame,
// when the patch is large enough for it; empty otherwise.
static RECT ChoosePatchRect(const ClockPatch *patch, const ClockGeometry *g, POINT offset, int width, int height)
{
    RECT reach;
    SetRectEmpty(&reach);
    if (patch == NULL || patch->dc == NULL)
        return reach;
    ComputeSecondReach(g->centerX + offset.x, g->centerY + offset.y, g->dialRadius, g->unit, width, height, &reach);
    if (reach.right - reach.left > patch->width || reach.bottom - reach.top > patch->height)
        SetRectEmpty(&reach);
    return reach;
}

FrameChange DrawClockFrameSince(HDC faceDC, HDC frameDC, int width, int height, int margin, POINT offset,
                                const ClockInputs *inputs, const SYSTEMTIME *time, const ClockPatch *patch,
                                const ClockFrameRecord *previous, ClockFrameRecord *record, ClockAreas *changed)
{
    ClearClockAreas(changed);
    ClockFrameInputs frame;
    if (!BeginClockDrawing(width, height, inputs, &frame)) {
        record->drawn = FALSE;
        SetRectEmpty(&record->patch);
        return FrameUnchanged;
    }
    ClockFrameRecord next;
    ZeroMemory(&next, sizeof(next));
    next.drawn = TRUE;
    next.hour = time->wHour;
    next.minute = time->wMinute;
    next.second = time->wSecond;
    next.offset = offset;
    next.overlay = inputs->homePageOverlay;
    next.fullColor = frame.fullColor;
    next.darkColor = frame.darkColor;
    const ClockGeometry *g = &frame.geometry;
    ComputeSecondAreas(g->centerX + offset.x, g->centerY + offset.y, g->dialRadius, g->unit, time->wSecond, width,
                       height, &next.secondAreas);
    FrameChange change = previous != NULL ? ChooseFrameChange(previous, &next) : FrameWhole;
    FramePatch use;
    ZeroMemory(&use, sizeof(use));
    if (patch != NULL)
        use.dc = patch->dc;
    if (change == FrameSecondOnly) {
        AddClockAreas(changed, &previous->secondAreas, width, height);
        AddClockAreas(changed, &next.secondAreas, width, height);
        // Only the second moved, so the patch the frame before says it filled (this minute, at
        // this place, over this face) holds what lies under this second's parts too.
        BOOL patched = use.dc != NULL && !IsRectEmpty(&previous->patch);
        use.rect = previous->patch;
        use.fill = FALSE;
        DrawClockFrame(frameDC, faceDC, width, height, margin, offset, &frame, inputs->homePageOverlay, time,
                       changed, patched ? &use : NULL);
        if (patched)
            next.patch = previous->patch;
    } else if (change == FrameWhole) {
        RECT all = {0, 0, width, height};
        AddClockArea(changed, &all, width, height);
        use.rect = ChoosePatchRect(patch, g, offset, width, height);
        use.fill = TRUE;
        DrawClockFrame(frameDC, faceDC, width, height, margin, offset, &frame, inputs->homePageOverlay, time,
                       NULL, !IsRectEmpty(&use.rect) ? &use : NULL);
        next.patch = use.rect;
    } else {
        next.patch = previous->patch;
    }
    EndClockDrawing(&frame);
    *record = next;
    return change;
}

void DrawClockAt(HDC faceDC, HDC frameDC, BOOL drawFace, int width, int height, const ClockInputs *inputs,
                 const SYSTEMTIME *time)
{
    // One set-up for both halves: the face's later steps use the brush as the frame's first ones do.
    ClockFrameInputs frame;
    if (!BeginClockDrawing(width, height, inputs, &frame))
        return;
    POINT home = {0, 0};
    if (drawFace)
        DrawFace(faceDC, width, height, 0, inputs, &frame);
    DrawClockFrame(frameDC, faceDC, width, height, 0, home, &frame, inputs->homePageOverlay, time, NULL, NULL);
    EndClockDrawing(&frame);
}

BOOL DimClockFace(HDC faceDC, int faceWidth, int faceHeight)
{
    GpGraphics *graphics = NULL;
    if (GdipCreateFromHDC(faceDC, &graphics) != Ok)
        return FALSE;
    // Black at alpha 153 of 255 leaves 102 / 255 = 40% of every channel.
    GpSolidFill *shade = NULL;
    GpStatus status = GdipCreateSolidFill(dimShade, &shade);
    if (status == Ok)
        status = GdipFillRectangleI(graphics, (GpBrush *)shade, 0, 0, faceWidth, faceHeight);
    if (shade != NULL)
        GdipDeleteBrush((GpBrush *)shade);
    GdipDeleteGraphics(graphics);
    return status == Ok;
}
