#include "dialogs/thumbnail.h"

ThumbnailRect FitThumbnail(int itemWidth, int itemHeight, int pictureWidth, int pictureHeight)
{
    int longerItemSide = itemWidth > itemHeight ? itemWidth : itemHeight;
    int longerPictureSide = pictureWidth > pictureHeight ? pictureWidth : pictureHeight;
    // The scale is held in single precision and each quotient is rounded to single
    // precision before it is truncated (the program's arithmetic is SSE2's, which rounds
    // every float operation): a 29 x 29 picture in a 100 x 100 item comes out 91 x 91, not
    // 92 x 92.
    float scale = (float)longerPictureSide / (float)(longerItemSide - 2 * ThumbnailMargin);
    ThumbnailRect rect;
    float width = (float)pictureWidth / scale;
    float height = (float)pictureHeight / scale;
    rect.width = (int)width;
    rect.height = (int)height;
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
