// The options dialog's two owner-drawn thumbnail lists: their items' size (as high as the list:
// a square picture with the file's name under it, each column as wide as an item), the drawing of each item with the selection frame
// and the focus rectangle, and the decoding of the pictures in view one at a time from the
// dialog's timer. The dialog procedure hands its WM_MEASUREITEM, WM_DRAWITEM and WM_TIMER here.
// The lists' state is the dialog's (ThumbnailLists), kept with its window.
#pragma once
#include <windows.h>

#include "dialogs/thumbnail.h"
#include "dialogs/thumbnail_cache.h"
#include "dialogs/thumbnail_drawing.h"
#include "settings/settings.h"

enum {
    ThumbnailDecodeTimer = 1   // the dialog's timer id this module sets and answers
};

// One dialog's two lists.
struct ThumbnailLists {
    const Settings *folders;    // the dialog's record: the install folder and the user's
    PreviewCanvas canvas;       // every list item is drawn here first
    ThumbnailCache thumbnails;  // items kept for repaints, and the items that wait for their pictures
    BOOL decodeTimerSet;        // ThumbnailDecodeTimer runs: an item in view waits for its picture
    ThumbnailSizes sizes;       // margin, frame and focus at the dialog's DPI
    ThumbnailLook look;         // the colours of the system's scheme
    int nameHeight;             // the strip under each picture that shows its name
    BOOL wallpaperFilled;       // the wallpaper fills the screen: its items show each picture whole
};

// Items as high as the list's client area and as wide as that less the name's strip: the size
// WM_MEASUREITEM asks for while the list is created.
BOOL MeasureThumbnailItem(HWND dialog, MEASUREITEMSTRUCT *measure);

// Before the lists are filled: the canvas and the cache of drawn items, the sizes at the
// dialog's DPI, the colours of the system's scheme, and each column as wide as an item.
// `folders` (installFolder and userFolder) is read for as long as the lists are open.
void OpenThumbnailLists(HWND dialog, ThumbnailLists *lists, const Settings *folders);
void CloseThumbnailLists(HWND dialog, ThumbnailLists *lists);

// Draws an item whatever the action (a whole draw, a selection or a focus change): its
// thumbnail, kept or drawn on the background and asked for, then its frame and focus cues.
BOOL DrawThumbnailItem(HWND dialog, ThumbnailLists *lists, const DRAWITEMSTRUCT *item);

// The decode timer's tick: one waiting item in view is decoded and redrawn. FALSE for
// another timer.
BOOL DecodeThumbnailOnTimer(HWND dialog, ThumbnailLists *lists, WPARAM timerId);

// Whether items in view of any dialog's lists still wait for their pictures.
BOOL ThumbnailsWaitForPictures();

// After the dialog moved to a monitor of `dpi` and the system resized its controls: items as
// high as the lists are now, columns as wide, margins and frames at that DPI, and every kept
// thumbnail drawn again at the new size.
void RescaleThumbnailLists(HWND dialog, ThumbnailLists *lists, UINT dpi);

// The wallpaper list's items show each picture whole, fitted as the middle pictures are, while
// the wallpaper fills the screen (`filled`), else tiled from the corner as it repeats over the
// screen; the list is drawn again when that changes.
void ShowWallpaperFitInList(HWND dialog, ThumbnailLists *lists, BOOL filled);

// After the system's colours or its high-contrast theme changed: the lists drawn again in them.
void RefreshThumbnailLook(HWND dialog, ThumbnailLists *lists);

// The keyboard cues were shown or hidden (WM_UPDATEUISTATE): the focused item shows or hides
// its focus rectangle.
void UpdateThumbnailFocusCues(HWND dialog);
