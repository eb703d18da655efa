#include "dialogs/thumbnail.h"

#include <strsafe.h>
#include <wchar.h>

ThumbnailRect FitThumbnail(int itemWidth, int itemHeight, int pictureWidth, int pictureHeight, int margin)
{
    int longerItemSide = itemWidth > itemHeight ? itemWidth : itemHeight;
    int longerPictureSide = pictureWidth > pictureHeight ? pictureWidth : pictureHeight;
    // The scale is held in single precision and each quotient is rounded to single
    // precision before it is truncated (the program's arithmetic is SSE2's, which rounds
    // every float operation): a 29 x 29 picture in a 100 x 100 item comes out 91 x 91, not
    // 92 x 92.
    float scale = (float)longerPictureSide / (float)(longerItemSide - 2 * margin);
    ThumbnailRect rect;
    float width = (float)pictureWidth / scale;
    float height = (float)pictureHeight / scale;
    rect.width = (int)width;
    rect.height = (int)height;
    rect.x = (itemWidth - rect.width) / 2;
    rect.y = (itemHeight - rect.height) / 2;
    return rect;
}

ThumbnailRect WallpaperFillRect(int itemWidth, int itemHeight, int margin)
{
    ThumbnailRect rect;
    rect.x = margin;
    rect.y = margin;
    rect.width = itemWidth - 2 * margin;
    rect.height = itemHeight - 2 * margin;
    return rect;
}

int ThumbnailPictureHeight(int itemWidth, int itemHeight)
{
    return itemWidth < itemHeight ? itemWidth : itemHeight;
}

void ThumbnailItemName(const WCHAR *fileName, WCHAR *name, size_t chars)
{
    if (chars == 0)
        return;
    const WCHAR *dot = wcsrchr(fileName, L'.');
    size_t length = dot != NULL && dot != fileName ? (size_t)(dot - fileName) : wcslen(fileName);
    if (length >= chars)
        length = chars - 1;
    StringCchCopyNW(name, chars, fileName, length);
}

int ScaleToDpi(int pixelsAt96, UINT dpi)
{
    if (pixelsAt96 <= 0 || dpi == 0)
        return pixelsAt96;
    int scaled = MulDiv(pixelsAt96, (int)dpi, BaseDpi);
    return scaled < 1 ? 1 : scaled;
}

ThumbnailSizes ThumbnailSizesFor(UINT dpi)
{
    ThumbnailSizes sizes;
    sizes.margin = ScaleToDpi(ThumbnailMargin, dpi);
    sizes.frameWidth = ScaleToDpi(SelectionFrameWidth, dpi);
    sizes.focusWidth = ScaleToDpi(1, dpi);
    // The frame and the focus rectangle stay inside the margin: they never cover the picture.
    if (sizes.frameWidth + sizes.focusWidth > sizes.margin)
        sizes.frameWidth = sizes.margin - sizes.focusWidth;
    return sizes;
}

ThumbnailLook ChooseThumbnailLook(BOOL highContrast, COLORREF window, COLORREF highlight, COLORREF windowText)
{
    ThumbnailLook look;
    look.background = highContrast ? window : RGB(255, 255, 255);
    look.selectionFrame = highlight;
    look.focus = highContrast ? windowText : CLR_INVALID;
    look.nameBackground = window;
    look.nameText = windowText;
    return look;
}

int WallpaperTileSource(int itemCoordinate, int pictureSize)
{
    return pictureSize > 0 ? itemCoordinate % pictureSize : 0;
}
