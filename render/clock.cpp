// The drawing entry: the set-up every call shares, then the face (when asked) and the frame.
#include "render/clock.h"

#include "render/clock_parts.h"
#include "render/photo_layout.h"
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

// Whether a picture of width x height is decoded at one size for both targets: a decoding for
// one then serves the other, each clock drawing what a decoding for its own would give.
static BOOL SameDecodedSize(const PictureTarget *a, const PictureTarget *b, UINT width, UINT height)
{
    UINT aWidth = 0, aHeight = 0, bWidth = 0, bHeight = 0;
    ChooseDecodedSize(a, width, height, &aWidth, &aHeight);
    ChooseDecodedSize(b, width, height, &bWidth, &bHeight);
    return aWidth == bWidth && aHeight == bHeight;
}

void LoadClockWallpaper(const ClockLook *look, ClockPictures *pictures)
{
    // The photo style shows no wallpaper: none is decoded.
    pictures->wallpaper = NULL;
    if (look->style != ClockStylePhoto)
        pictures->wallpaper = LoadLookPicture(look, wallpaperFolderName, look->wallpaperName, look->wallpaperIsPath);
    pictures->wallpaperLoaded = TRUE;
}

// A filling wallpaper, decoded at the size it covers the face with.
static void LoadFillingWallpaper(const ClockLook *look, int faceWidth, int faceHeight, ClockPictures *pictures)
{
    pictures->wallpaperAreaWidth = faceWidth;
    pictures->wallpaperAreaHeight = faceHeight;
    pictures->wallpaperLoaded = TRUE;
    PictureTarget target = {PictureCoveringArea, faceWidth, faceHeight};
    WCHAR path[PicturePathChars];
    if (look->wallpaperIsPath)
        pictures->wallpaper = LoadScaledPicture(look->wallpaperName, &target, &pictures->wallpaperWidth,
                                                &pictures->wallpaperHeight);
    else if (FindPicturePath(path, ARRAYSIZE(path), look->userFolder, look->installFolder, wallpaperFolderName,
                             look->wallpaperName))
        pictures->wallpaper = LoadScaledPicture(path, &target, &pictures->wallpaperWidth, &pictures->wallpaperHeight);
}

void LoadClockWallpaperFor(const ClockLook *look, int faceWidth, int faceHeight, ClockPictures *pictures)
{
    if (look->wallpaperFit == WallpaperFill && look->style != ClockStylePhoto && faceWidth > 0 && faceHeight > 0)
        LoadFillingWallpaper(look, faceWidth, faceHeight, pictures);
    else
        LoadClockWallpaper(look, pictures);
}

BOOL ClockWallpaperServes(const ClockPictures *pictures, const ClockLook *look, int faceWidth, int faceHeight)
{
    if (!pictures->wallpaperLoaded)
        return FALSE;
    // The photo style holds none (one kept from a dial-style face is let go).
    if (look->style == ClockStylePhoto)
        return pictures->wallpaper == NULL;
    BOOL filling = look->wallpaperFit == WallpaperFill && look->style != ClockStylePhoto && faceWidth > 0
                   && faceHeight > 0;
    BOOL held = pictures->wallpaperAreaWidth > 0 && pictures->wallpaperAreaHeight > 0;
    if (!filling || !held)
        return !filling && !held;
    // One that did not load does not load at another size either.
    if (pictures->wallpaper == NULL || (faceWidth == pictures->wallpaperAreaWidth
                                        && faceHeight == pictures->wallpaperAreaHeight))
        return TRUE;
    PictureTarget heldTarget = {PictureCoveringArea, pictures->wallpaperAreaWidth, pictures->wallpaperAreaHeight};
    PictureTarget wanted = {PictureCoveringArea, faceWidth, faceHeight};
    return SameDecodedSize(&heldTarget, &wanted, pictures->wallpaperWidth, pictures->wallpaperHeight);
}

void ReleaseClockWallpaper(ClockPictures *pictures)
{
    if (pictures->wallpaper != NULL)
        GdipDisposeImage(pictures->wallpaper);
    pictures->wallpaper = NULL;
    pictures->wallpaperWidth = 0;
    pictures->wallpaperHeight = 0;
    pictures->wallpaperAreaWidth = 0;
    pictures->wallpaperAreaHeight = 0;
    pictures->wallpaperLoaded = FALSE;
}

void HoldClockWallpaper(const ClockLook *look, int faceWidth, int faceHeight, ClockPictures *pictures)
{
    if (ClockWallpaperServes(pictures, look, faceWidth, faceHeight))
        return;
    ReleaseClockWallpaper(pictures);
    LoadClockWallpaperFor(look, faceWidth, faceHeight, pictures);
}

int ClockPictureBox(int width, int height)
{
    return ComputeFaceRadii(ComputeClockGeometry(width, height).dialRadius).pictureBox;
}

PictureTarget ClockPictureTarget(const ClockLook *look, int width, int height, int margin)
{
    if (margin < 0)
        margin = 0;
    PictureTarget target = {PictureFittedInSquare, ClockPictureBox(width, height), 0};
    target.boxHeight = target.boxWidth;
    if (look->style == ClockStylePhoto) {
        target.scaling = PicturePlacedAsPhoto;
        target.boxWidth = width + 2 * margin;
        target.boxHeight = height + 2 * margin;
    }
    return target;
}

static PictureTarget SquareTarget(int box)
{
    PictureTarget target = {PictureFittedInSquare, box, box};
    if (box <= 0)
        target.scaling = PictureAtOwnSize;
    return target;
}

void LoadClockMiddlePicture(const ClockLook *look, int box, ClockPictures *pictures)
{
    PictureTarget target = SquareTarget(box);
    LoadClockMiddlePictureFor(look, &target, pictures);
}

void LoadClockMiddlePictureFor(const ClockLook *look, const PictureTarget *target, ClockPictures *pictures)
{
    pictures->picture = NULL;
    pictures->blurred = NULL;
    pictures->pictureWidth = 0;
    pictures->pictureHeight = 0;
    pictures->pictureTarget = *target;
    if (target->boxWidth <= 0 || target->boxHeight <= 0)
        pictures->pictureTarget.scaling = PictureAtOwnSize;
    WCHAR path[PicturePathChars];
    if (look->pictureIsPath)
        pictures->picture = LoadScaledPicture(look->pictureName, &pictures->pictureTarget, &pictures->pictureWidth,
                                              &pictures->pictureHeight);
    else if (FindPicturePath(path, ARRAYSIZE(path), look->userFolder, look->installFolder, imageFolderName,
                        look->pictureName))
        pictures->picture = LoadScaledPicture(path, &pictures->pictureTarget, &pictures->pictureWidth,
                                              &pictures->pictureHeight);
    // The photo style's blurred copy, whatever the picture was decoded for (whole, too).
    if (pictures->picture != NULL && (look->style == ClockStylePhoto || target->scaling == PicturePlacedAsPhoto))
        pictures->blurred = MakeBlurredCopy(pictures->picture);
}

GpImage *LoadClockPicture(const ClockLook *look)
{
    return LoadLookPicture(look, imageFolderName, look->pictureName, look->pictureIsPath);
}

BOOL ClockPictureMayDecode(const ClockLook *look)
{
    if (look->pictureIsPath)
        return PictureFileMayDecode(look->pictureName);
    WCHAR path[PicturePathChars];
    return FindPicturePath(path, ARRAYSIZE(path), look->userFolder, look->installFolder, imageFolderName,
                           look->pictureName)
        && PictureFileMayDecode(path);
}

void ReleaseClockPicture(ClockPictures *pictures)
{
    if (pictures->picture != NULL)
        GdipDisposeImage(pictures->picture);
    if (pictures->blurred != NULL)
        GdipDisposeImage(pictures->blurred);
    pictures->picture = NULL;
    pictures->blurred = NULL;
    pictures->pictureWidth = 0;
    pictures->pictureHeight = 0;
    ZeroMemory(&pictures->pictureTarget, sizeof(pictures->pictureTarget));
}

BOOL SameClockPicture(const ClockLook *a, const ClockLook *b)
{
    return a->pictureIsPath == b->pictureIsPath && wcscmp(a->pictureName, b->pictureName) == 0;
}

BOOL ClockPictureServes(const ClockPictures *pictures, int box)
{
    PictureTarget wanted = SquareTarget(box);
    return ClockPictureServesTarget(pictures, &wanted);
}

BOOL ClockPictureServesTarget(const ClockPictures *pictures, const PictureTarget *target)
{
    const PictureTarget *held = &pictures->pictureTarget;
    // A photo comes with its blurred copy, a middle picture without: neither serves the other.
    if ((held->scaling == PicturePlacedAsPhoto) != (target->scaling == PicturePlacedAsPhoto))
        return FALSE;
    if (held->scaling == PictureAtOwnSize
        || (held->scaling == target->scaling && held->boxWidth == target->boxWidth
            && held->boxHeight == target->boxHeight))
        return TRUE;
    if (target->scaling == PictureAtOwnSize || target->boxWidth <= 0)
        return FALSE;
    // Another target that asks for the same size (both keep the picture whole, say) is served by
    // the same decoding: each clock draws what a decoding for its own target would give.
    return SameDecodedSize(held, target, pictures->pictureWidth, pictures->pictureHeight);
}

void HoldClockPictures(const ClockLook *look, const PictureTarget *target, int faceWidth, int faceHeight,
                       const ClockLook **held, ClockPictures *pictures)
{
    HoldClockWallpaper(look, faceWidth, faceHeight, pictures);
    if (*held == NULL) {
        LoadClockMiddlePictureFor(look, target, pictures);
    } else if (!SameClockPicture(*held, look) || !ClockPictureServesTarget(pictures, target)) {
        ReleaseClockPicture(pictures);
        LoadClockMiddlePictureFor(look, target, pictures);
    }
    *held = look;
}

void LoadClockPictures(const ClockLook *look, ClockPictures *pictures)
{
    LoadClockWallpaper(look, pictures);
    LoadClockMiddlePicture(look, 0, pictures);
}

void ReleaseClockPictures(ClockPictures *pictures)
{
    if (pictures->wallpaper != NULL)
        GdipDisposeImage(pictures->wallpaper);
    if (pictures->picture != NULL)
        GdipDisposeImage(pictures->picture);
    if (pictures->blurred != NULL)
        GdipDisposeImage(pictures->blurred);
    ZeroMemory(pictures, sizeof(*pictures));
}

// What the face and the frame share: the geometry, the colours and the one solid brush.
static BOOL BeginClockDrawing(int width, int height, const ClockInputs *inputs, ClockFrameInputs *frame)
{
    ZeroMemory(frame, sizeof(*frame));
    if (width <= 0 || height <= 0)
        return FALSE;
    frame->geometry = ComputeLookGeometry(inputs->look, width, height);
    GdipCreateSolidFill(0xFFFFFFFF, &frame->brush);
    frame->fullColor = FullColorFrom(inputs->look->baseColor);
    frame->darkColor = DarkColorFrom(inputs->look->baseColor);
    frame->edgeColor = HandEdgeColor(frame->fullColor);
    if (inputs->dimmed) {
        frame->fullColor = DimmedColor(frame->fullColor);
        frame->darkColor = DimmedColor(frame->darkColor);
        frame->edgeColor = DimmedColor(frame->edgeColor);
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
