#include "dialogs/picture_lists.h"

#include <strsafe.h>
#include <wchar.h>

#include "render/picture_path.h"
#include "resources/resource.h"

static const WCHAR allFiles[] = L"*.*";

const WCHAR *ListSubfolder(int listId)
{
    return listId == IDC_WALLPAPER_LIST ? wallpaperFolderName : imageFolderName;
}

static const WCHAR *FolderOf(const Settings *folders, int folder)
{
    return folder == ItemInUserFolder ? folders->userFolder : folders->installFolder;
}

BOOL BuildItemPath(WCHAR *path, const Settings *folders, int listId, int folder, const WCHAR *name)
{
    const WCHAR *root = FolderOf(folders, folder);
    if (root[0] == L'\0') {
        path[0] = L'\0';
        return FALSE;
    }
    return BuildPicturePath(path, PicturePathChars, root, ListSubfolder(listId), name);
}

BOOL GetListItemName(HWND list, int index, WCHAR *name)
{
    LRESULT length = SendMessageW(list, LB_GETTEXTLEN, (WPARAM)index, 0);
    if (length == LB_ERR || length >= PicturePathChars)
        return FALSE;
    return SendMessageW(list, LB_GETTEXT, (WPARAM)index, (LPARAM)name) != LB_ERR;
}

int ListItemFolder(HWND list, int index)
{
    return SendMessageW(list, LB_GETITEMDATA, (WPARAM)index, 0) == ItemInUserFolder ? ItemInUserFolder
                                                                                     : ItemInInstallFolder;
}

// The index of the first item of the user's folder: the items of the install folder come
// first, so the folders split the list in two.
static int FirstUserItem(HWND list)
{
    int first = 0;
    int end = (int)SendMessageW(list, LB_GETCOUNT, 0, 0);
    while (first < end) {
        int middle = first + (end - first) / 2;
        if (ListItemFolder(list, middle) == ItemInUserFolder)
            end = middle;
        else
            first = middle + 1;
    }
    return first;
}

// Where `name` goes among the items first..end-1, sorted: after every item that does not
// sort after it.
static int SortedPlace(HWND list, int first, int end, const WCHAR *name)
{
    LCID locale = (LCID)SendMessageW(list, LB_GETLOCALE, 0, 0);
    while (first < end) {
        int middle = first + (end - first) / 2;
        WCHAR text[PicturePathChars];
        if (!GetListItemName(list, middle, text))
            text[0] = L'\0';
        if (CompareStringW(locale, NORM_IGNORECASE, name, -1, text, -1) == CSTR_LESS_THAN)
            end = middle;
        else
            first = middle + 1;
    }
    return first;
}

int InsertPictureItem(HWND list, const WCHAR *name, int folder)
{
    int firstUser = FirstUserItem(list);
    int count = (int)SendMessageW(list, LB_GETCOUNT, 0, 0);
    int place = folder == ItemInUserFolder ? SortedPlace(list, firstUser, count, name)
                                           : SortedPlace(list, 0, firstUser, name);
    LRESULT index = SendMessageW(list, LB_INSERTSTRING, (WPARAM)place, (LPARAM)name);
    if (index < 0)
        return LB_ERR;
    SendMessageW(list, LB_SETITEMDATA, (WPARAM)index, (LPARAM)folder);
    return (int)index;
}

int FindPictureItem(HWND list, const WCHAR *name, int folder)
{
    int count = (int)SendMessageW(list, LB_GETCOUNT, 0, 0);
    for (int i = 0; i < count; ++i) {
        WCHAR text[PicturePathChars];
        if (ListItemFolder(list, i) == folder && GetListItemName(list, i, text)
            && CompareStringOrdinal(text, -1, name, -1, TRUE) == CSTR_EQUAL)
            return i;
    }
    return LB_ERR;
}

// Whether the user's folder has a file of that name, which is then listed as the user's.
static BOOL InUserFolder(const Settings *folders, int listId, const WCHAR *name)
{
    WCHAR path[PicturePathChars];
    return BuildItemPath(path, folders, listId, ItemInUserFolder, name) && IsPictureFile(path);
}

// Every file of one folder's subfolder into its part of the list.
static void AddFolderFiles(HWND list, const Settings *folders, int listId, int folder)
{
    WCHAR pattern[PicturePathChars];
    if (!BuildItemPath(pattern, folders, listId, folder, allFiles))
        return;
    WIN32_FIND_DATAW found;
    ZeroMemory(&found, sizeof(found));
    HANDLE search = FindFirstFileW(pattern, &found);
    if (search == INVALID_HANDLE_VALUE)
        return;
    do {
        if (!IsPictureFileAttributes(found.dwFileAttributes))
            continue;
        WCHAR path[PicturePathChars];
        if (!BuildItemPath(path, folders, listId, folder, found.cFileName))
            continue;
        if (folder == ItemInInstallFolder && InUserFolder(folders, listId, found.cFileName))
            continue;
        InsertPictureItem(list, found.cFileName, folder);
    } while (FindNextFileW(search, &found));
    FindClose(search);
}

void SelectStoredPicture(HWND list, const WCHAR *name, BOOL managed)
{
    int found = FindPictureItem(list, name, ItemInUserFolder);
    if (found == LB_ERR)
        found = FindPictureItem(list, name, ItemInInstallFolder);
    if (found == LB_ERR && !managed) {
        LRESULT begins = SendMessageW(list, LB_FINDSTRING, (WPARAM)-1, (LPARAM)name);
        found = begins > 0 ? (int)begins : 0;
    }
    SendMessageW(list, LB_SETCURSEL, (WPARAM)found, 0);
}

void FillPictureList(HWND list, const Settings *folders)
{
    int listId = GetDlgCtrlID(list);
    SendMessageW(list, LB_RESETCONTENT, 0, 0);
    AddFolderFiles(list, folders, listId, ItemInInstallFolder);
    AddFolderFiles(list, folders, listId, ItemInUserFolder);
}
