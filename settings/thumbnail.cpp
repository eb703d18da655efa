#include "settings/thumbnail.h"

#include <strsafe.h>

const COLORREF chooserCustomColors[16] = {
    0x0000FF, 0x0080FF, 0x00FFFF, 0x00FF80,   // red, orange, yellow, yellow-green
    0x00FF00, 0x80FF00, 0xFFFF00, 0xFF8000,   // green, spring green, cyan, azure
    0xFF0000, 0xFF0080, 0xFF00FF, 0x8000FF,   // blue, violet, magenta, rose
    0x646464, 0x969696, 0xAFAFAF, 0xC8C8C8    // four greys, dark to pale
};

// Rounds to single precision. The store matters on x86, where the x87 unit would
// otherwise carry the quotients on in extended precision.
static float RoundToSingle(float value)
{
    volatile float stored = value;
    return stored;
}

ThumbnailRect FitThumbnail(int itemWidth, int itemHeight, int pictureWidth, int pictureHeight)
{
    int longerItemSide = itemWidth > itemHeight ? itemWidth : itemHeight;
    int longerPictureSide = pictureWidth > pictureHeight ? pictureWidth : pictureHeight;
    // The scale is held in single precision and each quotient is rounded to single
    // precision before it is truncated: a 29 x 29 picture in a 100 x 100 item comes
    // out 91 x 91, not 92 x 92.
    float scale = RoundToSingle((float)longerPictureSide / (float)(longerItemSide - 2 * ThumbnailMargin));
    ThumbnailRect rect;
    rect.width = (int)RoundToSingle((float)pictureWidth / scale);
    rect.height = (int)RoundToSingle((float)pictureHeight / scale);
    rect.x = (itemWidth - rect.width) / 2;
    rect.y = (itemHeight - rect.height) / 2;
    return rect;
}

ThumbnailRect WallpaperFillRect(int itemWidth, int itemHeight)
{
    ThumbnailRect rect;
    rect.x = ThumbnailMargin;
    rect.y = ThumbnailMargin;
    rect.width = itemWidth - 2 * ThumbnailMargin;
    rect.height = itemHeight - 2 * ThumbnailMargin;
    return rect;
}

int WallpaperTileSource(int itemCoordinate, int pictureSize)
{
    return pictureSize > 0 ? itemCoordinate % pictureSize : 0;
}

BOOL JoinPicturePath(WCHAR *destination, size_t destinationChars, const WCHAR *folder,
                     const WCHAR *subFolder, const WCHAR *name)
{
    // StringCchPrintf fails rather than cut when the result is too long.
    if (FAILED(StringCchPrintfW(destination, destinationChars, L"%s%s%s", folder, subFolder, name))) {
        destination[0] = L'\0';
        return FALSE;
    }
    return TRUE;
}

void FormatVersionLine(char *destination, size_t bytes, const char *product, const char *version)
{
    StringCchCopyA(destination, bytes, product);
    StringCchCatA(destination, bytes, " version ");
    StringCchCatA(destination, bytes, version);
}
