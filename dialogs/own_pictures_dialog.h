// The options dialog's own pictures: "Add pictures..." and "Add wallpapers..." (the system's
// Open dialog), files dropped on a list, and the Delete key and the "Remove" menu item on a
// picture of the user's folder. The files go to and from the user's folder only.
#pragma once
#include <windows.h>
#include <shellapi.h>

#include "settings/settings.h"

// What the actions work with, for as long as the dialog lives.
struct OwnPicturesContext {
    HINSTANCE instance;        // of the string table
    const Settings *folders;   // its installFolder and userFolder
};

// The Open dialog for list `listId`; each file chosen is added as AddDroppedPictures adds.
void AddPicturesFromOpenDialog(HWND dialog, int listId, const OwnPicturesContext *context);

// Each file of `drop` copied into the user's folder of list `listId` and listed at once; the
// last one added is selected. The files that could not be added are named in one message at
// the end. Frees `drop`.
void AddDroppedPictures(HWND dialog, int listId, const OwnPicturesContext *context, HDROP drop);

// Item `index` of list `listId`, when it is a picture of the user's folder: asks once whether
// to remove it and, if so, deletes that copy (the install folder's of the same name shows
// again) and, where it was selected, selects the default picture. FALSE, doing nothing, for
// an item of the install folder or no item.
BOOL AskToRemovePicture(HWND dialog, int listId, int index, const OwnPicturesContext *context);

// WM_CONTEXTMENU from `window` at `screenPoint` (-1, -1: from the keyboard, for the selected
// item): on a picture of the user's folder, a menu with "Remove". FALSE when `window` is not
// one of the picture lists.
BOOL ShowPictureMenu(HWND dialog, HWND window, LPARAM screenPoint, const OwnPicturesContext *context);

// Lets a picture list take files dropped from Explorer and the Delete key, until it is
// destroyed.
void WatchPictureList(HWND list, const OwnPicturesContext *context);
