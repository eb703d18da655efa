#include "settings/thumbnail.h"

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
