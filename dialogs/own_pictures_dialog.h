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

enum {
    // To the dialog from the thread that adds many files: wParam the index of a file done, or
    // the number of files at the end. The dialog passes it to OnOwnPictureAdded.
    OwnPictureAddedMessage = WM_APP + 29
};

// The Open dialog for list `listId`; each file chosen is added as AddDroppedPictures adds.
void AddPicturesFromOpenDialog(HWND dialog, int listId, const OwnPicturesContext *context);

// Each file of `drop` copied into the user's folder of list `listId` and listed: a few at once,
// more on a thread of their own with a progress bar under the Add buttons, the dialog answering
// meanwhile, each listed as it is copied. Each file's header is read to see that it shows;
// nothing is decoded on the dialog's thread. The last one added is selected, and the files that
// could not be added are named in one message at the end, each reason in its own words (not a
// picture, the folder cannot be written, the name too long). While files are being added, new
// ones are refused with a beep. Frees `drop`.
void AddDroppedPictures(HWND dialog, int listId, const OwnPicturesContext *context, HDROP drop);

// Whether files are being added on their thread.
BOOL OwnPicturesBeingAdded(void);

// OwnPictureAddedMessage: the file of `index` is listed, or at the end the progress bar goes
// and the last added is selected and the refused are named.
void OnOwnPictureAdded(HWND dialog, WPARAM index);

// The dialog closes: the files being added stop after the one being copied, and the thread
// is waited for. Nothing more is listed.
void StopAddingPictures(HWND dialog);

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
