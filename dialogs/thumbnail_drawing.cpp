#include "dialogs/thumbnail_drawing.h"

#include "dialogs/thumbnail.h"
#include "render/gdiplus_flat.h"
#include "render/picture_loading.h"

enum {
    CanvasClearColor = 0xFFFFFFFF   // opaque white
};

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
static void DrawWallpaperThumbnail(GpGraphics *graphics, GpImage *picture, int width, int height)
{
    GpTexture *texture = NULL;
    if (GdipCreateTexture(picture, WrapModeTile, &texture) != Ok)
        return;
    ThumbnailRect fill = WallpaperFillRect(width, height);
    GdipFillRectangleI(graphics, (GpBrush *)texture, fill.x, fill.y, fill.width, fill.height);
    GdipDeleteBrush((GpBrush *)texture);
}

// The middle picture, enlarged or reduced so that its longer side fills the item less the margin.
// A large JPEG is decoded only as large as the item needs (at least that large, so it looks
// the same); every other picture whole.
static BOOL DrawPictureThumbnail(GpGraphics *graphics, const WCHAR *path, int width, int height)
{
    int longerItemSide = width > height ? width : height;
    UINT pictureWidth = 0;
    UINT pictureHeight = 0;
    GpImage *picture = LoadPreviewPicture(path, longerItemSide - 2 * ThumbnailMargin, &pictureWidth, &pictureHeight);
    if (picture == NULL)
        return FALSE;
    // Placed by the picture's own size, whatever size it was decoded at.
    ThumbnailRect place = FitThumbnail(width, height, (int)pictureWidth, (int)pictureHeight);
    GdipDrawImageRectI(graphics, picture, place.x, place.y, place.width, place.height);
    GdipDisposeImage(picture);
    return TRUE;
}

BOOL DrawThumbnailOnCanvas(const PreviewCanvas *canvas, ThumbnailKind kind, const WCHAR *path, int width,
                           int height)
{
    GpGraphics *graphics = NULL;
    if (GdipCreateFromHDC(canvas->dc, &graphics) != Ok)
        return FALSE;
    GdipSetSmoothingMode(graphics, SmoothingModeAntiAlias);
    GdipGraphicsClear(graphics, CanvasClearColor);
    BOOL loaded = FALSE;
    if (path != NULL && kind == ThumbnailTiled) {
        // The tiles start at the item's corner: nothing beyond the item's size shows.
        GpImage *picture = LoadPictureCorner(path, width, height);
        if (picture != NULL) {
            DrawWallpaperThumbnail(graphics, picture, width, height);
            GdipDisposeImage(picture);
            loaded = TRUE;
        }
    } else if (path != NULL) {
        loaded = DrawPictureThumbnail(graphics, path, width, height);
    }
    GdipDeleteGraphics(graphics);
    return loaded;
}

void FrameSelectedThumbnail(HDC dc, const RECT *itemRect)
{
    HBRUSH frame = CreateSolidBrush(GetSysColor(COLOR_ACTIVECAPTION));
    FrameRect(dc, itemRect, frame);
    DeleteObject(frame);
}
