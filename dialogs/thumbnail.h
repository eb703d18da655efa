// Arithmetic of the options dialog's picture previews.
#pragma once
#include <windows.h>

enum {
    ThumbnailMargin = 4       // white border around every thumbnail
};

struct ThumbnailRect {
    int x;
    int y;
    int width;
    int height;
};

// Where a picture of pictureWidth x pictureHeight goes in a list item of itemWidth x itemHeight:
// its longer side becomes the item's longer side less twice the margin, proportions kept.
ThumbnailRect FitThumbnail(int itemWidth, int itemHeight, int pictureWidth, int pictureHeight);

// The area of a wallpaper item that the tiled picture fills: the item inside the margin.
ThumbnailRect WallpaperFillRect(int itemWidth, int itemHeight);

// The picture column (or row) shown at column (or row) `itemCoordinate` of a wallpaper
// item: the tiles are anchored at the item's top-left corner.
int WallpaperTileSource(int itemCoordinate, int pictureSize);
