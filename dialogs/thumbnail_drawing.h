// How the options dialog draws a list item: on the preview canvas first, its background
// (white, or the high-contrast scheme's window colour) with the picture in it, then copied to
// the item; the selected item gets a frame and the focused one a focus rectangle.
#pragma once
#include <windows.h>

#include "dialogs/thumbnail.h"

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

// Draws an item of width x height afresh at the canvas's origin: `background`, then the
// picture at `path` inside `margin` when it loads (NULL: the background only). Returns
// whether the picture loaded.
BOOL DrawThumbnailOnCanvas(const PreviewCanvas *canvas, ThumbnailKind kind, const WCHAR *path, int width,
                           int height, COLORREF background, int margin);

// The cues over a drawn item: the selected item's frame along its edges, and inside the
// frame the focus rectangle where `focused` (the list has the focus on this item and the
// keyboard is in use).
void DrawThumbnailCues(HDC dc, const RECT *itemRect, BOOL selected, BOOL focused, const ThumbnailLook *look,
                       const ThumbnailSizes *sizes);
