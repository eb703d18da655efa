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
    // To the dialog from the thread that adds many files, once, at its end: wParam how many
    // files it has done. The dialog passes it to OnOwnPictureAdded.
    OwnPictureAddedMessage = WM_APP + 29,
    AddingStopWaitMs = 5000   // how long a closing dialog waits for the file being copied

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

// OwnPictureAddedMessage: the files not yet listed are listed (a timer lists them meanwhile),
// then the progress bar goes, the last added is selected and the refused are named. Any
// message but the thread's own end (another program's, with any number) is ignored; a lost
// one delays the end by a moment only, as the timer sees it too.
void OnOwnPictureAdded(HWND dialog, WPARAM done);

// The dialog closes (OK, Cancel, Esc, or its destruction): no file is started after the one
// being copied, whose end is waited for up to `waitMs` (0: not at all; the thread then ends
// on its own). Nothing more is listed.
void StopAddingPictures(HWND dialog, DWORD waitMs);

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
