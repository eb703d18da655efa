// Arithmetic of the options dialog's picture previews.
#pragma once
#include <windows.h>

enum {
    ThumbnailMargin = 4,      // white border around every thumbnail, at 96 DPI
    SelectionFrameWidth = 3,  // the selected item's frame, inside the margin, at 96 DPI
    BaseDpi = 96              // the DPI the sizes above are given for
};

struct ThumbnailRect {
    int x;
    int y;
    int width;
    int height;
};

// Where a picture of pictureWidth x pictureHeight goes in a list item of itemWidth x itemHeight:
// its longer side becomes the item's longer side less twice the margin, proportions kept.
ThumbnailRect FitThumbnail(int itemWidth, int itemHeight, int pictureWidth, int pictureHeight,
                           int margin = ThumbnailMargin);

// The area of a wallpaper item that the tiled picture fills: the item inside the margin.
ThumbnailRect WallpaperFillRect(int itemWidth, int itemHeight, int margin = ThumbnailMargin);

// The picture area's height in a list item of itemWidth x itemHeight: the square at the
// item's top, as wide as the item (no higher than the item). The item's name goes under it.
int ThumbnailPictureHeight(int itemWidth, int itemHeight);

// The name shown under a thumbnail: the file name without its extension ("City (2).jpg" ->
// "City (2)"); a name with no extension, or nothing before its dot (".jpg"), stays whole. Cut
// to fit `chars`.
void ThumbnailItemName(const WCHAR *fileName, WCHAR *name, size_t chars);

// A size given in pixels at 96 DPI, at `dpi` (rounded; never below 1 where the size is not 0).
int ScaleToDpi(int pixelsAt96, UINT dpi);

// The thumbnails' sizes at a window's DPI: the margin, the selection frame inside it and the
// focus rectangle inside the frame (all in pixels).
struct ThumbnailSizes {
    int margin;
    int frameWidth;
    int focusWidth;
};
ThumbnailSizes ThumbnailSizesFor(UINT dpi);

// The colours a list item is drawn in: the background around and under its picture, the
// selected item's frame and the focus rectangle (CLR_INVALID: the system's dotted one, drawn
// by inverting, which shows on any picture).
struct ThumbnailLook {
    COLORREF background;
    COLORREF selectionFrame;
    COLORREF focus;
    COLORREF nameBackground;   // the strip under the picture: the system's window colour
    COLORREF nameText;         // and its window-text colour
};

// Under a high-contrast theme the background is the scheme's window colour and the focus is
// drawn in its window-text colour; otherwise the background is white. The frame is always the
// highlight colour. The name under the picture is in the window-text colour on the window colour.
ThumbnailLook ChooseThumbnailLook(BOOL highContrast, COLORREF window, COLORREF highlight, COLORREF windowText);

// The picture column (or row) shown at column (or row) `itemCoordinate` of a wallpaper
// item: the tiles are anchored at the item's top-left corner.
int WallpaperTileSource(int itemCoordinate, int pictureSize);
