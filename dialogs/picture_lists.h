// The options dialog's two picture lists: the install folder's pictures first, then the
// user's own, each sorted as a sorted list box sorts (its locale, case ignored). Each item's
// data says which folder its file is in; a name in both folders is listed once, as the
// user's, whose copy is the one the clock draws.
#pragma once
#include <windows.h>

#include "settings/settings.h"

// A list item's data: the folder its file is in.
enum PictureItemFolder {
    ItemInInstallFolder = 0,
    ItemInUserFolder = 1
};

// "Wall paper" for the wallpaper list, "Image" for the picture list.
const WCHAR *ListSubfolder(int listId);

// The path of file `name` of a list's subfolder of the install or the user's folder; FALSE
// when it would not fit its PicturePathChars buffer or there is no such folder.
BOOL BuildItemPath(WCHAR *path, const Settings *folders, int listId, int folder, const WCHAR *name);

// The text of item `index` of a list, or FALSE when there is none or it would not fit a
// PicturePathChars buffer.
BOOL GetListItemName(HWND list, int index, WCHAR *name);

// The folder of item `index` (its data).
int ListItemFolder(HWND list, int index);

// Fills a list (emptied first) with every picture file (IsPictureFile: no folder, no hidden
// or system file) of its subfolder of the install folder, then with every one of the user's.
// A folder whose pattern does not fit its buffer adds nothing, and a file whose path would not
// fit is left out.
void FillPictureList(HWND list, const Settings *folders);

// Inserts `name` among the items of its folder in its sorted place; its index, or LB_ERR.
int InsertPictureItem(HWND list, const WCHAR *name, int folder);

// The item of `name` in `folder` (case ignored, as the file system does), or LB_ERR.
int FindPictureItem(HWND list, const WCHAR *name, int folder);

// Selects the stored picture `name` in a list: the item of that whole name (case ignored),
// else the first item that begins with it, else the first item. managed: a policy's name
// selects its own item or, when the list has none, no item at all (another picture shown as
// the policy's would say what the clock does not draw).
void SelectStoredPicture(HWND list, const WCHAR *name, BOOL managed);
