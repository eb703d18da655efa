#include "dialogs/own_pictures_dialog.h"

#include <commctrl.h>
#include <strsafe.h>

#include "dialogs/own_pictures.h"
#include "dialogs/picture_lists.h"
#include "render/picture_path.h"
#include "resources/resource.h"
#include "settings/string_table.h"

enum {
    RefusedNamesChars = 2048,    // the names of the files that could not be added, joined
    MessageChars = 2560,         // a message box's text, terminator included
    ResourceTextChars = 256,     // a string of the table, terminator included
    DroppedPathChars = 32768,    // the longest path a drop can name
    PictureListSubclass = 1      // WatchPictureList's subclass id
};

// One add of several files: what was added last and which could not be.
struct AddingPictures {
    HWND dialog;
    int listId;
    const OwnPicturesContext *context;
    WCHAR lastAdded[PicturePathChars];
    int added;
    WCHAR refused[RefusedNamesChars];
    BOOL refusedCut;   // more names than the text holds
    BOOL busy;         // the wait cursor shows: every file is read whole to see that it shows
    HCURSOR previousCursor;
};

static int ShowMessage(HWND dialog, const OwnPicturesContext *context, const WCHAR *text, UINT type)
{
    WCHAR caption[ResourceTextChars];
    LoadResourceTextW(context->instance, IDS_PRODUCT_NAME, caption, ARRAYSIZE(caption));
    return MessageBoxW(dialog, text, caption, type);
}

static void StartAdding(AddingPictures *adding, HWND dialog, int listId, const OwnPicturesContext *context)
{
    ZeroMemory(adding, sizeof(*adding));
    adding->dialog = dialog;
    adding->listId = listId;
    adding->context = context;
}

static void NoteRefused(AddingPictures *adding, const WCHAR *path)
{
    const WCHAR *name = FileNamePart(path);
    if (name[0] == L'\0')
        name = path;
    WCHAR *names = adding->refused;
    size_t used = wcslen(names);
    // The names one after another, "a.txt, b.doc"; those that do not fit end in "...".
    if (adding->refusedCut
        || FAILED(StringCchPrintfW(names + used, ARRAYSIZE(adding->refused) - used, L"%s%s",
                                   used > 0 ? L", " : L"", name))) {
        names[used] = L'\0';
        if (!adding->refusedCut)
            StringCchCatW(names, ARRAYSIZE(adding->refused), used > 0 ? L", ..." : L"...");
        adding->refusedCut = TRUE;
    }
}

static void AddOne(const WCHAR *path, void *context)
{
    AddingPictures *adding = (AddingPictures *)context;
    const Settings *folders = adding->context->folders;
    if (!adding->busy) {
        adding->previousCursor = SetCursor(LoadCursor(NULL, IDC_WAIT));
        adding->busy = TRUE;
    }
    WCHAR name[PicturePathChars];
    if (AddOwnPicture(path, folders->userFolder, folders->installFolder, ListSubfolder(adding->listId), name)
        != PictureAdded) {
        NoteRefused(adding, path);
        return;
    }
    HWND list = GetDlgItem(adding->dialog, adding->listId);
    InsertPictureItem(list, name, ItemInUserFolder);
    StringCchCopyW(adding->lastAdded, ARRAYSIZE(adding->lastAdded), name);
    ++adding->added;
}

// Selects the last picture added (which scrolls it into view) and names the files that could
// not be added.
static void FinishAdding(AddingPictures *adding)
{
    if (adding->busy)
        SetCursor(adding->previousCursor);
    HWND list = GetDlgItem(adding->dialog, adding->listId);
    if (adding->added > 0) {
        int index = FindPictureItem(list, adding->lastAdded, ItemInUserFolder);
        if (index != LB_ERR)
            SendMessageW(list, LB_SETCURSEL, (WPARAM)index, 0);
        // Drawn whole, so that the selection frame moves with the selection.
        InvalidateRect(list, NULL, FALSE);
    }
    if (adding->refused[0] != L'\0') {
        WCHAR format[ResourceTextChars];
        WCHAR message[MessageChars];
        LoadResourceTextW(adding->context->instance, IDS_ADD_FAILED, format, ARRAYSIZE(format));
        StringCchPrintfW(message, ARRAYSIZE(message), format, adding->refused);
        ShowMessage(adding->dialog, adding->context, message, MB_OK | MB_ICONWARNING);
    }
}

void AddPicturesFromOpenDialog(HWND dialog, int listId, const OwnPicturesContext *context)
{
    WCHAR title[ResourceTextChars];
    WCHAR picturesName[ResourceTextChars];
    WCHAR allFilesName[ResourceTextChars];
    UINT titleId = listId == IDC_WALLPAPER_LIST ? IDS_ADD_WALLPAPERS_TITLE : IDS_ADD_PICTURES_TITLE;
    LoadResourceTextW(context->instance, titleId, title, ARRAYSIZE(title));
    LoadResourceTextW(context->instance, IDS_FILTER_PICTURES, picturesName, ARRAYSIZE(picturesName));
    LoadResourceTextW(context->instance, IDS_FILTER_ALL_FILES, allFilesName, ARRAYSIZE(allFilesName));
    AddingPictures adding;
    StartAdding(&adding, dialog, listId, context);
    ChoosePictureFiles(dialog, title, picturesName, allFilesName, AddOne, &adding);
    FinishAdding(&adding);
}

void AddDroppedPictures(HWND dialog, int listId, const OwnPicturesContext *context, HDROP drop)
{
    AddingPictures adding;
    StartAdding(&adding, dialog, listId, context);
    WCHAR *path = (WCHAR *)HeapAlloc(GetProcessHeap(), 0, DroppedPathChars * sizeof(WCHAR));
    UINT count = path != NULL ? DragQueryFileW(drop, 0xFFFFFFFF, NULL, 0) : 0;
    for (UINT i = 0; i < count; ++i) {
        if (DragQueryFileW(drop, i, NULL, 0) >= DroppedPathChars)
            continue;
        if (DragQueryFileW(drop, i, path, DroppedPathChars) > 0)
            AddOne(path, &adding);
    }
    if (path != NULL)
        HeapFree(GetProcessHeap(), 0, path);
    DragFinish(drop);
    FinishAdding(&adding);
}

// The default picture of a list, as "Set to default" selects it.
static void SelectDefaultPicture(HWND list, int listId)
{
    Settings defaults;
    ZeroMemory(&defaults, sizeof(defaults));
    SetDefaultSettings(&defaults);
    const WCHAR *name = listId == IDC_WALLPAPER_LIST ? defaults.fileBack : defaults.fileDial;
    LRESULT found = SendMessageW(list, LB_FINDSTRING, (WPARAM)-1, (LPARAM)name);
    SendMessageW(list, LB_SETCURSEL, found > 0 ? (WPARAM)found : 0, 0);
}

BOOL AskToRemovePicture(HWND dialog, int listId, int index, const OwnPicturesContext *context)
{
    HWND list = GetDlgItem(dialog, listId);
    WCHAR name[PicturePathChars];
    if (list == NULL || index < 0 || ListItemFolder(list, index) != ItemInUserFolder
        || !GetListItemName(list, index, name))
        return FALSE;
    WCHAR format[ResourceTextChars];
    WCHAR message[MessageChars];
    LoadResourceTextW(context->instance, IDS_REMOVE_QUESTION, format, ARRAYSIZE(format));
    StringCchPrintfW(message, ARRAYSIZE(message), format, name);
    if (ShowMessage(dialog, context, message, MB_YESNO | MB_ICONQUESTION) != IDYES)
        return TRUE;
    const Settings *folders = context->folders;
    if (!RemoveOwnPicture(folders->userFolder, ListSubfolder(listId), name)) {
        LoadResourceTextW(context->instance, IDS_REMOVE_FAILED, format, ARRAYSIZE(format));
        StringCchPrintfW(message, ARRAYSIZE(message), format, name);
        ShowMessage(dialog, context, message, MB_OK | MB_ICONERROR);
        return TRUE;
    }
    // The item may have moved while the question was open (a drop meanwhile): found again.
    index = FindPictureItem(list, name, ItemInUserFolder);
    LRESULT selected = SendMessageW(list, LB_GETCURSEL, 0, 0);
    WCHAR selectedName[PicturePathChars];
    int selectedFolder = ItemInInstallFolder;
    BOOL keepSelection = selected != LB_ERR && selected != index && GetListItemName(list, (int)selected, selectedName);
    if (keepSelection)
        selectedFolder = ListItemFolder(list, (int)selected);
    if (index != LB_ERR)
        SendMessageW(list, LB_DELETESTRING, (WPARAM)index, 0);
    // The install folder's picture of that name was hidden by the user's copy.
    WCHAR installed[PicturePathChars];
    if (BuildItemPath(installed, folders, listId, ItemInInstallFolder, name)
        && GetFileAttributesW(installed) != INVALID_FILE_ATTRIBUTES)
        InsertPictureItem(list, name, ItemInInstallFolder);
    int reselect = keepSelection ? FindPictureItem(list, selectedName, selectedFolder) : LB_ERR;
    if (reselect != LB_ERR)
        SendMessageW(list, LB_SETCURSEL, (WPARAM)reselect, 0);
    else
        SelectDefaultPicture(list, listId);
    InvalidateRect(list, NULL, FALSE);
    return TRUE;
}

// The item at a point of the screen, or LB_ERR where there is none.
static int ItemAt(HWND list, POINT screen)
{
    POINT client = screen;
    ScreenToClient(list, &client);
    LRESULT hit = SendMessageW(list, LB_ITEMFROMPOINT, 0, MAKELPARAM(client.x, client.y));
    // The high word says the point is outside every item.
    return HIWORD(hit) != 0 ? LB_ERR : (int)LOWORD(hit);
}

BOOL ShowPictureMenu(HWND dialog, HWND window, LPARAM screenPoint, const OwnPicturesContext *context)
{
    int listId = GetDlgCtrlID(window);
    if (GetParent(window) != dialog || (listId != IDC_IMAGE_LIST && listId != IDC_WALLPAPER_LIST))
        return FALSE;
    POINT at = {(short)LOWORD(screenPoint), (short)HIWORD(screenPoint)};
    int index;
    if (at.x == -1 && at.y == -1) {
        // From the keyboard (Shift+F10, the menu key): the selected item, the menu at its middle.
        index = (int)SendMessageW(window, LB_GETCURSEL, 0, 0);
        RECT item;
        ZeroMemory(&item, sizeof(item));
        if (index == LB_ERR || SendMessageW(window, LB_GETITEMRECT, (WPARAM)index, (LPARAM)&item) == LB_ERR)
            return TRUE;
        at.x = (item.left + item.right) / 2;
        at.y = (item.top + item.bottom) / 2;
        ClientToScreen(window, &at);
    } else {
        index = ItemAt(window, at);
    }
    // The install folder's pictures have no menu: they cannot be removed here.
    if (index == LB_ERR || ListItemFolder(window, index) != ItemInUserFolder)
        return TRUE;
    WCHAR text[ResourceTextChars];
    LoadResourceTextW(context->instance, IDS_REMOVE_COMMAND, text, ARRAYSIZE(text));
    HMENU menu = CreatePopupMenu();
    if (menu == NULL)
        return TRUE;
    AppendMenuW(menu, MF_STRING, IDM_REMOVE_PICTURE, text);
    UINT command = (UINT)TrackPopupMenu(menu, TPM_RETURNCMD | TPM_RIGHTBUTTON | TPM_NONOTIFY, at.x, at.y, 0, dialog,
                                        NULL);
    DestroyMenu(menu);
    if (command == IDM_REMOVE_PICTURE)
        AskToRemovePicture(dialog, listId, index, context);
    return TRUE;
}

static LRESULT CALLBACK PictureListProc(HWND list, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                                        DWORD_PTR data)
{
    const OwnPicturesContext *context = (const OwnPicturesContext *)data;
    switch (message) {
    case WM_DROPFILES:
        // A list a policy fixes takes no picture of the user's.
        if (IsWindowEnabled(list))
            AddDroppedPictures(GetParent(list), GetDlgCtrlID(list), context, (HDROP)wParam);
        else
            DragFinish((HDROP)wParam);
        return 0;
    case WM_KEYDOWN:
        if (wParam == VK_DELETE
            && AskToRemovePicture(GetParent(list), GetDlgCtrlID(list),
                                  (int)SendMessageW(list, LB_GETCURSEL, 0, 0), context))
            return 0;
        break;
    case WM_NCDESTROY:
        RemoveWindowSubclass(list, PictureListProc, PictureListSubclass);
        break;
    default:
        break;
    }
    return DefSubclassProc(list, message, wParam, lParam);
}

void WatchPictureList(HWND list, const OwnPicturesContext *context)
{
    if (list == NULL)
        return;
    SetWindowSubclass(list, PictureListProc, PictureListSubclass, (DWORD_PTR)context);
    DragAcceptFiles(list, TRUE);
}
