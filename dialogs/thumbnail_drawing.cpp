#include "dialogs/thumbnail_drawing.h"

#include "dialogs/thumbnail.h"
#include "render/gdiplus_flat.h"
#include "render/picture_loading.h"

// A COLORREF as GDI+'s opaque ARGB.
static ARGB OpaqueArgb(COLORREF color)
{
    return 0xFF000000u | ((ARGB)GetRValue(color) << 16) | ((ARGB)GetGValue(color) << 8) | (ARGB)GetBValue(color);
}

BOOL CreatePreviewCanvas(PreviewCanvas *canvas, HDC dialogDC, int width, int height)
{
    ZeroMemory(canvas, sizeof(*canvas));
    HDC dc = CreateCompatibleDC(dialogDC);
    HBITMAP bitmap = CreateCompatibleBitmap(dialogDC, width, height);
    if (dc == NULL || bitmap == NULL) {
        if (bitmap != NULL)
            DeleteObject(bitmap);
        if (dc != NULL)
            DeleteDC(dc);
        return FALSE;
    }
    canvas->dc = dc;
    canvas->bitmap = bitmap;
    canvas->previousBitmap = SelectObject(dc, bitmap);
    return TRUE;
}

void DestroyPreviewCanvas(PreviewCanvas *canvas)
{
    if (canvas->dc != NULL) {
        SelectObject(canvas->dc, canvas->previousBitmap);
        DeleteDC(canvas->dc);
    }
    if (canvas->bitmap != NULL)
        DeleteObject(canvas->bitmap);
    ZeroMemory(canvas, sizeof(*canvas));
}

// The tiled wallpaper inside the margin; the tiles start at the item's corner.
static void DrawWallpaperThumbnail(GpGraphics *graphics, GpImage *picture, int width, int height, int margin)
{
    GpTexture *texture = NULL;
    if (GdipCreateTexture(picture, WrapModeTile, &texture) != Ok)
        return;
    ThumbnailRect fill = WallpaperFillRect(width, height, margin);
    GdipFillRectangleI(graphics, (GpBrush *)texture, fill.x, fill.y, fill.width, fill.height);
    GdipDeleteBrush((GpBrush *)texture);
}

// The middle picture, enlarged or reduced so that its longer side fills the item less the margin.
// A large JPEG is decoded only as large as the item needs (at least that large, so it looks
// the same); every other picture whole.
static BOOL DrawPictureThumbnail(GpGraphics *graphics, const WCHAR *path, int width, int height, int margin)
{
    int longerItemSide = width > height ? width : height;
    UINT pictureWidth = 0;
    UINT pictureHeight = 0;
    GpImage *picture = LoadPreviewPicture(path, longerItemSide - 2 * margin, &pictureWidth, &pictureHeight);
    if (picture == NULL)
        return FALSE;
    // Placed by the picture's own size, whatever size it was decoded at.
    ThumbnailRect place = FitThumbnail(width, height, (int)pictureWidth, (int)pictureHeight, margin);
    GdipDrawImageRectI(graphics, picture, place.x, place.y, place.width, place.height);
    GdipDisposeImage(picture);
    return TRUE;
}

BOOL DrawThumbnailOnCanvas(const PreviewCanvas *canvas, ThumbnailKind kind, const WCHAR *path, int width,
                           int height, COLORREF background, int margin)
{
    GpGraphics *graphics = NULL;
    if (GdipCreateFromHDC(canvas->dc, &graphics) != Ok)
        return FALSE;
    GdipSetSmoothingMode(graphics, SmoothingModeAntiAlias);
    GdipGraphicsClear(graphics, OpaqueArgb(background));
    BOOL loaded = FALSE;
    if (path != NULL && kind == ThumbnailTiled) {
        // The tiles start at the item's corner: nothing beyond the item's size shows.
        GpImage *picture = LoadPictureCorner(path, width, height);
        if (picture != NULL) {
            DrawWallpaperThumbnail(graphics, picture, width, height, margin);
            GdipDisposeImage(picture);
            loaded = TRUE;
        }
    } else if (path != NULL) {
        loaded = DrawPictureThumbnail(graphics, path, width, height, margin);
    }
    GdipDeleteGraphics(graphics);
    return loaded;
}

// A frame `width` pixels wide along the inside of `rect`.
static void FillFrame(HDC dc, const RECT *rect, int width, COLORREF color)
{
    HBRUSH brush = CreateSolidBrush(color);
    RECT edge = *rect;
    for (int i = 0; i < width && edge.left < edge.right && edge.top < edge.bottom; ++i) {
        FrameRect(dc, &edge, brush);
        InflateRect(&edge, -1, -1);
    }
    DeleteObject(brush);
}

void DrawThumbnailCues(HDC dc, const RECT *itemRect, BOOL selected, BOOL focused, const ThumbnailLook *look,
                       const ThumbnailSizes *sizes)
{
    if (selected)
        FillFrame(dc, itemRect, sizes->frameWidth, look->selectionFrame);
    if (!focused)
        return;
    // Inside the frame, selected or not: the two never cover each other.
    RECT focus = *itemRect;
    InflateRect(&focus, -sizes->frameWidth, -sizes->frameWidth);
    if (look->focus == CLR_INVALID)
        DrawFocusRect(dc, &focus);
    else
        FillFrame(dc, &focus, sizes->focusWidth, look->focus);
}
