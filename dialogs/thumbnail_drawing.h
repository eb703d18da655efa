// How the options dialog draws a list item: on the preview canvas first, white with the
// picture in it, then copied to the item; the selected item gets a frame.
#pragma once
#include <windows.h>

// How a list shows its pictures.
enum ThumbnailKind {
    ThumbnailFitted,    // the middle picture, its longer side filling the item less the margin
    ThumbnailTiled      // the wallpaper, tiled from the item's corner inside the margin
};

// A memory context as the dialog's own, with a bitmap of the dialog's client size in it:
// every item is drawn at its origin first.
struct PreviewCanvas {
    HDC dc;
    HBITMAP bitmap;
    HGDIOBJ previousBitmap;
};

// Made compatible with `dialogDC` (a bitmap made for the memory context would be monochrome).
// FALSE when the context or the bitmap could not be made; the canvas is then empty.
BOOL CreatePreviewCanvas(PreviewCanvas *canvas, HDC dialogDC, int width, int height);
void DestroyPreviewCanvas(PreviewCanvas *canvas);

// Draws an item of width x height afresh at the canvas's origin: white, then the picture at
// `path` when it loads (NULL: white only). Returns whether the picture loaded.
BOOL DrawThumbnailOnCanvas(const PreviewCanvas *canvas, ThumbnailKind kind, const WCHAR *path, int width,
                           int height);

// The selected item's one-pixel frame in the active caption's colour.
void FrameSelectedThumbnail(HDC dc, const RECT *itemRect);
