// The options dialog: thumbnail lists of the two picture folders, the base colour,
// the caption text, whether every monitor shows the clock, and the buttons that store,
// reset, and open the about box and the home page.
#include "settings/dialogs.h"

#include <commdlg.h>
#include <shellapi.h>
#include <strsafe.h>

#include "host/process_state.h"
#include "render/clock.h"
#include "render/gdiplus_flat.h"
#include "render/picture_loading.h"
#include "render/picture_path.h"
#include "resources/resource.h"
#include "settings/settings.h"
#include "settings/thumbnail.h"

static const WCHAR allFiles[] = L"*.*";

const COLORREF chooserCustomColors[16] = {
    0x0000FF, 0x0080FF, 0x00FFFF, 0x00FF80,   // red, orange, yellow, yellow-green
    0x00FF00, 0x80FF00, 0xFFFF00, 0xFF8000,   // green, spring green, cyan, azure
    0xFF0000, 0xFF0080, 0xFF00FF, 0x8000FF,   // blue, violet, magenta, rose
    0x646464, 0x969696, 0xAFAFAF, 0xC8C8C8    // four greys, dark to pale
};

enum {
    TypedTextLimit = 20,        // characters the user can type into the text edit
    CanvasClearColor = 0xFFFFFFFF,
    DecodeThumbnailTimer = 1,   // the dialog's one timer: decode the next item that waits
    DecodeThumbnailDelayMs = 10
};


// A list item as it was drawn, kept so that a repaint copies it instead of decoding its file
// again. It stands for the file only while the file keeps its size and time stamp. At most
// KeptThumbnails are kept; a new one replaces the one unused longest. A slot can also hold
// an item drawn white that waits for its picture to be decoded (pending).
struct KeptThumbnail {
    HBITMAP bitmap;             // width x height, compatible with the canvas; NULL: none yet
    BOOL pending;               // drawn white, to be decoded; with no bitmap, neither: slot free
    int itemIndex;              // of the pending item in its list
    int listId;
    int width;
    int height;
    ULARGE_INTEGER fileSize;
    FILETIME lastWrite;
    DWORD lastUse;              // OptionsDialogState.drawCount at its latest use
    WCHAR name[PicturePathChars];
};

// The one options dialog's state.
struct OptionsDialogState {
    Settings settings;          // the dialog's own record; only OK stores it
    HDC canvasDC;               // PreviewCanvas: every list item is drawn here first
    HBITMAP canvasBitmap;
    HGDIOBJ canvasPreviousBitmap;
    HDC keptDC;                 // kept thumbnails are selected here to be copied
    HGDIOBJ keptPreviousBitmap;
    DWORD drawCount;
    BOOL decodeTimerSet;        // DecodeThumbnailTimer runs: an item in view waits for its picture
    KeptThumbnail kept[KeptThumbnails];
};

static OptionsDialogState optionsDialog;

static const WCHAR *SubFolderOf(int listId)
{
    return listId == IDC_WALLPAPER_LIST ? wallpaperFolderName : imageFolderName;
}

// The text of item `index` of a list, or FALSE when there is none or it would not fit
// a PicturePathChars buffer.
static BOOL GetListItemName(HWND list, int index, WCHAR *name)
{
    LRESULT length = SendMessageW(list, LB_GETTEXTLEN, (WPARAM)index, 0);
    if (length == LB_ERR || length >= PicturePathChars)
        return FALSE;
    return SendMessageW(list, LB_GETTEXT, (WPARAM)index, (LPARAM)name) != LB_ERR;
}

// Fills a list with every file of a picture folder. A folder whose pattern does not fit
// its buffer gives an empty list, and a file whose path would not fit is left out.
static void FillPictureList(HWND dialog, int listId)
{
    const WCHAR *subFolder = SubFolderOf(listId);
    WCHAR pattern[PicturePathChars];
    if (!BuildPicturePath(pattern, ARRAYSIZE(pattern), host.settings.installFolder, subFolder, allFiles))
        return;
    HWND list = GetDlgItem(dialog, listId);
    SendMessageW(list, LB_DIR, DDL_READWRITE, (LPARAM)pattern);
    int count = (int)SendMessageW(list, LB_GETCOUNT, 0, 0);
    for (int index = count - 1; index >= 0; index--) {
        WCHAR name[PicturePathChars];
        WCHAR path[PicturePathChars];
        if (!GetListItemName(list, index, name)
            || !BuildPicturePath(path, ARRAYSIZE(path), host.settings.installFolder, subFolder, name))
            SendMessageW(list, LB_DELETESTRING, (WPARAM)index, 0);
    }
}

// Selects the first item that begins with `name` (case ignored), else the first item.
static void SelectStoredName(HWND dialog, int listId, const WCHAR *name)
{
    LRESULT found = SendDlgItemMessageW(dialog, listId, LB_FINDSTRING, (WPARAM)-1, (LPARAM)name);
    SendDlgItemMessageW(dialog, listId, LB_SETCURSEL, found > 0 ? (WPARAM)found : 0, 0);
}

// Copies the selected item's text into a settings field; an empty list, no selection or
// a name too long for the field leave the field as it was.
static void ReadSelectedName(HWND dialog, int listId, WCHAR *field)
{
    HWND list = GetDlgItem(dialog, listId);
    LRESULT selected = SendMessageW(list, LB_GETCURSEL, 0, 0);
    if (selected == LB_ERR)
        return;
    LRESULT length = SendMessageW(list, LB_GETTEXTLEN, (WPARAM)selected, 0);
    if (length == LB_ERR || length >= SettingsTextChars)
        return;
    SendMessageW(list, LB_GETTEXT, (WPARAM)selected, (LPARAM)field);
}

void UpdateColorSwatch(HWND dialog, int buttonId)
{
    COLORREF color = GetDlgItemInt(dialog, buttonId, NULL, FALSE);
    HWND button = GetDlgItem(dialog, buttonId);
    RECT client;
    ZeroMemory(&client, sizeof(client));
    GetClientRect(button, &client);

    HDC dialogDC = GetDC(dialog);
    HBITMAP swatch = CreateCompatibleBitmap(dialogDC, client.right, client.bottom);
    ReleaseDC(dialog, dialogDC);
    HDC memoryDC = CreateCompatibleDC(NULL);
    HGDIOBJ previous = SelectObject(memoryDC, swatch);
    HBRUSH brush = CreateSolidBrush(color);
    FillRect(memoryDC, &client, brush);
    // The button draws the bitmap through a context of its own, so it leaves ours first.
    SelectObject(memoryDC, previous);
    HGDIOBJ replaced = (HGDIOBJ)SendMessageW(button, BM_SETIMAGE, IMAGE_BITMAP, (LPARAM)swatch);
    if (replaced != NULL && replaced != swatch)
        DeleteObject(replaced);
    DeleteObject(brush);
    DeleteDC(memoryDC);
}

void SettingsToControls(HWND dialog, const Settings *settings)
{
    SetDlgItemTextW(dialog, IDC_TEXT_EDIT, settings->text);
    SelectStoredName(dialog, IDC_WALLPAPER_LIST, settings->fileBack);
    SelectStoredName(dialog, IDC_IMAGE_LIST, settings->fileDial);
    SetDlgItemInt(dialog, IDC_COLOR_BUTTON, settings->baseColor, FALSE);
    UpdateColorSwatch(dialog, IDC_COLOR_BUTTON);
    CheckDlgButton(dialog, IDC_EVERY_MONITOR,
                   settings->monitors == MonitorsMainOnly ? BST_UNCHECKED : BST_CHECKED);
}

static void CreatePreviewCanvas(HWND dialog)
{
    HDC dialogDC = GetDC(dialog);
    optionsDialog.canvasDC = CreateCompatibleDC(dialogDC);
    optionsDialog.keptDC = CreateCompatibleDC(dialogDC);
    RECT client;
    ZeroMemory(&client, sizeof(client));
    GetClientRect(dialog, &client);
    // Compatible with the dialog's context: a bitmap made for the memory one would be monochrome.
    optionsDialog.canvasBitmap = CreateCompatibleBitmap(dialogDC, client.right, client.bottom);
    ReleaseDC(dialog, dialogDC);
    optionsDialog.canvasPreviousBitmap = SelectObject(optionsDialog.canvasDC, optionsDialog.canvasBitmap);
    optionsDialog.keptPreviousBitmap = GetCurrentObject(optionsDialog.keptDC, OBJ_BITMAP);
}

static BOOL OnInitDialog(HWND dialog)
{
    ZeroMemory(&optionsDialog, sizeof(optionsDialog));
    LoadSettings(&optionsDialog.settings);
    FillPictureList(dialog, IDC_WALLPAPER_LIST);
    FillPictureList(dialog, IDC_IMAGE_LIST);
    SettingsToControls(dialog, &optionsDialog.settings);
    // Limited after the text is set: a longer stored text is shown whole, only typing stops at 20.
    SendDlgItemMessageW(dialog, IDC_TEXT_EDIT, EM_LIMITTEXT, TypedTextLimit, 0);
    CreatePreviewCanvas(dialog);
    return TRUE;
}

static BOOL OnMeasureItem(HWND dialog, MEASUREITEMSTRUCT *measure)
{
    RECT client;
    ZeroMemory(&client, sizeof(client));
    GetClientRect(GetDlgItem(dialog, (int)measure->CtlID), &client);
    measure->itemWidth = (UINT)client.bottom;
    measure->itemHeight = (UINT)client.bottom;
    return TRUE;
}

// The tiled wallpaper inside the margin; the tiles start at the item's corner.
static void DrawWallpaperThumbnail(GpGraphics *graphics, GpImage *picture, int width, int height)
{
    GpTexture *texture = NULL;
    if (GdipCreateTexture(picture, WrapModeTile, &texture) != Ok)
        return;
    ThumbnailRect fill = WallpaperFillRect(width, height);
    GdipFillRectangleI(graphics, (GpBrush *)texture, fill.x, fill.y, fill.width, fill.height);
    GdipDeleteBrush((GpBrush *)texture);
}

// The middle picture, enlarged or reduced so that its longer side fills the item less the margin.
// A large JPEG is decoded only as large as the item needs (at least that large, so it looks
// the same); every other picture whole.
static void DrawPictureThumbnail(GpGraphics *graphics, const WCHAR *path, int width, int height)
{
    int longerItemSide = width > height ? width : height;
    UINT pictureWidth = 0;
    UINT pictureHeight = 0;
    GpImage *picture = LoadPreviewPicture(path, longerItemSide - 2 * ThumbnailMargin, &pictureWidth, &pictureHeight);
    if (picture == NULL)
        return;
    // Placed by the picture's own size, whatever size it was decoded at.
    ThumbnailRect place = FitThumbnail(width, height, (int)pictureWidth, (int)pictureHeight);
    GdipDrawImageRectI(graphics, picture, place.x, place.y, place.width, place.height);
    GdipDisposeImage(picture);
}

// An item drawn afresh on the canvas, at its origin: white, then the picture when it loads.
static void DrawThumbnailOnCanvas(int listId, const WCHAR *path, int width, int height)
{
    GpGraphics *graphics = NULL;
    if (GdipCreateFromHDC(optionsDialog.canvasDC, &graphics) != Ok)
        return;
    GdipSetSmoothingMode(graphics, SmoothingModeAntiAlias);
    GdipGraphicsClear(graphics, CanvasClearColor);
    if (path != NULL && listId == IDC_WALLPAPER_LIST) {
        // The tiles start at the item's corner: nothing beyond the item's size shows.
        GpImage *picture = LoadPictureCorner(path, width, height);
        if (picture != NULL) {
            DrawWallpaperThumbnail(graphics, picture, width, height);
            GdipDisposeImage(picture);
        }
    } else if (path != NULL) {
        DrawPictureThumbnail(graphics, path, width, height);
    }
    GdipDeleteGraphics(graphics);
}

static void ReleaseKeptThumbnail(KeptThumbnail *kept)
{
    if (kept->bitmap != NULL)
        DeleteObject(kept->bitmap);
    ZeroMemory(kept, sizeof(*kept));
}

static void ReleaseKeptThumbnails()
{
    for (int i = 0; i < KeptThumbnails; ++i)
        ReleaseKeptThumbnail(&optionsDialog.kept[i]);
}

static BOOL SameFileTime(const FILETIME *a, const FILETIME *b)
{
    return a->dwLowDateTime == b->dwLowDateTime && a->dwHighDateTime == b->dwHighDateTime;
}

// The slot of a list's item at one size: the one kept for it, else a free one, else the one
// unused longest. *current tells whether the slot holds the file as it is now.
static KeptThumbnail *FindKeptThumbnail(int listId, const WCHAR *name, int width, int height,
                                        const WIN32_FILE_ATTRIBUTE_DATA *file, BOOL *current)
{
    KeptThumbnail *free = NULL;
    KeptThumbnail *oldest = &optionsDialog.kept[0];
    *current = FALSE;
    for (int i = 0; i < KeptThumbnails; ++i) {
        KeptThumbnail *kept = &optionsDialog.kept[i];
        if (kept->bitmap == NULL && !kept->pending) {
            if (free == NULL)
                free = kept;
            continue;
        }
        if (kept->listId == listId && kept->width == width && kept->height == height
            && lstrcmpW(kept->name, name) == 0) {
            *current = kept->bitmap != NULL && kept->fileSize.LowPart == file->nFileSizeLow
                && kept->fileSize.HighPart == file->nFileSizeHigh
                && SameFileTime(&kept->lastWrite, &file->ftLastWriteTime);
            return kept;
        }
        if (kept->lastUse < oldest->lastUse)
            oldest = kept;
    }
    return free != NULL ? free : oldest;
}

// What `slot` stands for: a list's item at one size, the file as it is now.
static void SetThumbnailKey(KeptThumbnail *slot, int listId, const WCHAR *name, int width, int height,
                            const WIN32_FILE_ATTRIBUTE_DATA *file)
{
    slot->listId = listId;
    slot->width = width;
    slot->height = height;
    slot->fileSize.LowPart = file->nFileSizeLow;
    slot->fileSize.HighPart = file->nFileSizeHigh;
    slot->lastWrite = file->ftLastWriteTime;
    slot->lastUse = optionsDialog.drawCount;
    StringCchCopyW(slot->name, ARRAYSIZE(slot->name), name);
}

// Keeps the item just drawn on the canvas in `slot`, for the file as it is now.
static void KeepThumbnail(KeptThumbnail *slot, int listId, const WCHAR *name, int width, int height,
                          const WIN32_FILE_ATTRIBUTE_DATA *file)
{
    ReleaseKeptThumbnail(slot);
    // Made like the canvas's own bitmap (a bitmap made for a bare memory context is monochrome).
    HBITMAP bitmap = CreateCompatibleBitmap(optionsDialog.canvasDC, width, height);
    if (bitmap == NULL)
        return;
    SelectObject(optionsDialog.keptDC, bitmap);
    BitBlt(optionsDialog.keptDC, 0, 0, width, height, optionsDialog.canvasDC, 0, 0, SRCCOPY);
    SelectObject(optionsDialog.keptDC, optionsDialog.keptPreviousBitmap);
    slot->bitmap = bitmap;
    SetThumbnailKey(slot, listId, name, width, height, file);
}

// Marks `slot` as an item drawn white that waits for its picture, and sets the timer that
// decodes such items one at a time. A timer's message comes after every input and paint
// message, so the dialog paints whole and answers the user between two decodes.
static void AskForThumbnail(HWND dialog, KeptThumbnail *slot, int listId, int itemIndex, const WCHAR *name,
                            int width, int height, const WIN32_FILE_ATTRIBUTE_DATA *file)
{
    ReleaseKeptThumbnail(slot);
    slot->pending = TRUE;
    slot->itemIndex = itemIndex;
    SetThumbnailKey(slot, listId, name, width, height, file);
    if (!optionsDialog.decodeTimerSet)
        optionsDialog.decodeTimerSet = SetTimer(dialog, DecodeThumbnailTimer, DecodeThumbnailDelayMs, NULL) != 0;
}

static BOOL OnDrawItem(HWND dialog, const DRAWITEMSTRUCT *item)
{
    // A selection or focus change alone draws nothing; the frame follows at the next full redraw.
    if (item->itemAction == ODA_SELECT || item->itemAction == ODA_FOCUS)
        return FALSE;
    if (optionsDialog.canvasDC == NULL)
        return FALSE;
    int listId = (int)item->CtlID;
    int width = item->rcItem.right - item->rcItem.left;
    int height = item->rcItem.bottom - item->rcItem.top;
    optionsDialog.drawCount++;

    // An item whose path does not fit is drawn as a file that did not load.
    WCHAR name[PicturePathChars];
    WCHAR path[PicturePathChars];
    BOOL named = GetListItemName(item->hwndItem, (int)item->itemID, name)
        && BuildPicturePath(path, ARRAYSIZE(path), host.settings.installFolder, SubFolderOf(listId), name);
    WIN32_FILE_ATTRIBUTE_DATA file;
    ZeroMemory(&file, sizeof(file));
    BOOL exists = named && GetFileAttributesExW(path, GetFileExInfoStandard, &file);

    BOOL current = FALSE;
    KeptThumbnail *kept = NULL;
    if (exists && optionsDialog.keptDC != NULL)
        kept = FindKeptThumbnail(listId, name, width, height, &file, &current);
    if (current) {
        kept->lastUse = optionsDialog.drawCount;
        SelectObject(optionsDialog.keptDC, kept->bitmap);
        BitBlt(item->hDC, item->rcItem.left, item->rcItem.top, width, height, optionsDialog.keptDC, 0, 0, SRCCOPY);
        SelectObject(optionsDialog.keptDC, optionsDialog.keptPreviousBitmap);
    } else if (kept != NULL) {
        // White for now, as a picture that has not loaded; decoded once per dialog, later (OnTimer),
        // and again only when the file's size or time stamp changes.
        AskForThumbnail(dialog, kept, listId, (int)item->itemID, name, width, height, &file);
        DrawThumbnailOnCanvas(listId, NULL, width, height);
        BitBlt(item->hDC, item->rcItem.left, item->rcItem.top, width, height, optionsDialog.canvasDC, 0, 0, SRCCOPY);
    } else {
        DrawThumbnailOnCanvas(listId, named ? path : NULL, width, height);
        BitBlt(item->hDC, item->rcItem.left, item->rcItem.top, width, height, optionsDialog.canvasDC, 0, 0, SRCCOPY);
    }
    if (item->itemState & ODS_SELECTED) {
        HBRUSH frame = CreateSolidBrush(GetSysColor(COLOR_ACTIVECAPTION));
        FrameRect(item->hDC, &item->rcItem, frame);
        DeleteObject(frame);
    }
    return FALSE;
}

// Whether a pending item is still in view in its list (the dialog shown, the list not
// scrolled away from it), and its rectangle there.
static BOOL PendingItemShows(HWND dialog, const KeptThumbnail *slot, RECT *itemRect)
{
    HWND list = GetDlgItem(dialog, slot->listId);
    WCHAR name[PicturePathChars];
    if (list == NULL || !IsWindowVisible(list) || !GetListItemName(list, slot->itemIndex, name)
        || lstrcmpW(name, slot->name) != 0)
        return FALSE;
    RECT client;
    RECT shown;
    ZeroMemory(&client, sizeof(client));
    ZeroMemory(itemRect, sizeof(*itemRect));
    GetClientRect(list, &client);
    return SendMessageW(list, LB_GETITEMRECT, (WPARAM)slot->itemIndex, (LPARAM)itemRect) != LB_ERR
        && IntersectRect(&shown, itemRect, &client);
}

// The pending item asked for first that is still in view. Pending items out of view are
// given up: when they come into view again, they are drawn white and asked for afresh.
static KeptThumbnail *NextPendingThumbnail(HWND dialog, RECT *itemRect)
{
    KeptThumbnail *next = NULL;
    for (int i = 0; i < KeptThumbnails; ++i) {
        KeptThumbnail *slot = &optionsDialog.kept[i];
        RECT rect;
        if (!slot->pending)
            continue;
        if (!PendingItemShows(dialog, slot, &rect))
            ReleaseKeptThumbnail(slot);
        else if (next == NULL || slot->lastUse < next->lastUse) {
            next = slot;
            *itemRect = rect;
        }
    }
    return next;
}

// Decodes one pending item as the drawing steps draw it and keeps it; its list then redraws
// it from the kept copy. A file that is gone by now stays white, as it shows.
static void DecodePendingThumbnail(HWND dialog, KeptThumbnail *slot, const RECT *itemRect)
{
    int listId = slot->listId;
    int width = slot->width;
    int height = slot->height;
    WCHAR name[PicturePathChars];
    WCHAR path[PicturePathChars];
    StringCchCopyW(name, ARRAYSIZE(name), slot->name);
    WIN32_FILE_ATTRIBUTE_DATA file;
    ZeroMemory(&file, sizeof(file));
    // The file as it is now: the one decoded is the one the kept copy stands for.
    if (!BuildPicturePath(path, ARRAYSIZE(path), host.settings.installFolder, SubFolderOf(listId), name)
        || !GetFileAttributesExW(path, GetFileExInfoStandard, &file)) {
        ReleaseKeptThumbnail(slot);
        return;
    }
    DrawThumbnailOnCanvas(listId, path, width, height);
    KeepThumbnail(slot, listId, name, width, height, &file);
    // Only an item of the list's own size is drawn from this copy. A copy that could not be made
    // leaves the item white until its next paint asks again.
    BOOL listSize = itemRect->right - itemRect->left == width && itemRect->bottom - itemRect->top == height;
    if (slot->bitmap != NULL && listSize)
        InvalidateRect(GetDlgItem(dialog, listId), itemRect, FALSE);
}

static BOOL OnTimer(HWND dialog, WPARAM timerId)
{
    if (timerId != DecodeThumbnailTimer)
        return FALSE;
    RECT itemRect;
    ZeroMemory(&itemRect, sizeof(itemRect));
    KeptThumbnail *slot = optionsDialog.canvasDC != NULL ? NextPendingThumbnail(dialog, &itemRect) : NULL;
    if (slot != NULL)
        DecodePendingThumbnail(dialog, slot, &itemRect);
    // One at a time: the next waits for the next tick, after whatever the user did meanwhile.
    if (slot == NULL || NextPendingThumbnail(dialog, &itemRect) == NULL) {
        KillTimer(dialog, DecodeThumbnailTimer);
        optionsDialog.decodeTimerSet = FALSE;
    }
    return TRUE;
}

BOOL OptionsDialogDecodingThumbnails()
{
    return optionsDialog.decodeTimerSet;
}


void FormatSaveFailure(char *destination, size_t bytes, DWORD error)
{
    char reason[SaveFailureTextBytes];
    reason[0] = '\0';
    DWORD length = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, NULL, error, 0,
                                  reason, sizeof(reason), NULL);
    // The system's text ends in a line break, which the box would show as an empty line.
    while (length > 0 && (reason[length - 1] == '\r' || reason[length - 1] == '\n' || reason[length - 1] == ' '))
        reason[--length] = '\0';
    if (length == 0)
        StringCchPrintfA(reason, ARRAYSIZE(reason), "Error %lu.", (unsigned long)error);
    StringCchPrintfA(destination, bytes, "Your settings could not be saved.\r\n\r\n%s", reason);
}

// Stores the controls' choices and closes the dialog; when the registry refuses them the
// user is told why and the dialog stays, to try again or cancel.
static void StoreAndClose(HWND dialog)
{
    Settings *settings = &optionsDialog.settings;
    settings->baseColor = GetDlgItemInt(dialog, IDC_COLOR_BUTTON, NULL, FALSE);
    GetDlgItemTextW(dialog, IDC_TEXT_EDIT, settings->text, ARRAYSIZE(settings->text));
    ReadSelectedName(dialog, IDC_WALLPAPER_LIST, settings->fileBack);
    ReadSelectedName(dialog, IDC_IMAGE_LIST, settings->fileDial);
    BOOL everyMonitor = IsDlgButtonChecked(dialog, IDC_EVERY_MONITOR) == BST_CHECKED;
    settings->monitors = everyMonitor ? MonitorsEvery : MonitorsMainOnly;
    DWORD error = SaveSettings(settings);
    if (error != ERROR_SUCCESS) {
        char message[SaveFailureTextBytes];
        FormatSaveFailure(message, sizeof(message), error);
        MessageBoxA(dialog, message, host.productName, MB_OK | MB_ICONERROR);
        return;
    }
    EndDialog(dialog, IDOK);
}

static void ChooseBaseColor(HWND dialog)
{
    // Set afresh every time: what the user changed in them last time is not kept.
    COLORREF customColors[16];
    CopyMemory(customColors, chooserCustomColors, sizeof(customColors));
    CHOOSECOLORA chooser;
    ZeroMemory(&chooser, sizeof(chooser));
    chooser.lStructSize = sizeof(chooser);
    chooser.hwndOwner = dialog;
    chooser.lpCustColors = customColors;
    chooser.Flags = CC_ANYCOLOR;
    if (!ChooseColorA(&chooser))
        return;
    SetDlgItemInt(dialog, IDC_COLOR_BUTTON, chooser.rgbResult, FALSE);
    UpdateColorSwatch(dialog, IDC_COLOR_BUTTON);
    InvalidateRect(dialog, NULL, FALSE);
}

static void ResetToDefaults(HWND dialog)
{
    SetDefaultSettings(&optionsDialog.settings);
    SettingsToControls(dialog, &optionsDialog.settings);
    // No WS_CLIPCHILDREN: the lists redraw whole too, which moves their selection frames.
    InvalidateRect(dialog, NULL, FALSE);
}

static BOOL OnCommand(HWND dialog, WPARAM wParam)
{
    switch (LOWORD(wParam)) {
    case IDOK:
        StoreAndClose(dialog);
        break;
    case IDCANCEL:
        EndDialog(dialog, IDCANCEL);
        break;
    case IDC_COLOR_BUTTON:
        ChooseBaseColor(dialog);
        break;
    case IDC_SET_DEFAULT:
        ResetToDefaults(dialog);
        break;
    case IDC_ABOUT:
        DialogBoxParamA(host.instance, MAKEINTRESOURCEA(IDD_ABOUT), dialog, AboutBoxProc, 0);
        break;
    case IDC_HOME_PAGE:
        // Only the built-in address: nothing the user or a file supplies is ever opened.
        ShellExecuteA(dialog, "open", homePageAddress, NULL, NULL, SW_SHOWNORMAL);
        break;
    default:
        break;
    }
    return FALSE;
}

static BOOL OnDestroy(HWND dialog)
{
    KillTimer(dialog, DecodeThumbnailTimer);
    optionsDialog.decodeTimerSet = FALSE;
    if (optionsDialog.canvasDC != NULL) {
        SelectObject(optionsDialog.canvasDC, optionsDialog.canvasPreviousBitmap);
        DeleteDC(optionsDialog.canvasDC);
    }
    if (optionsDialog.canvasBitmap != NULL)
        DeleteObject(optionsDialog.canvasBitmap);
    optionsDialog.canvasDC = NULL;
    optionsDialog.canvasBitmap = NULL;
    optionsDialog.canvasPreviousBitmap = NULL;
    ReleaseKeptThumbnails();
    if (optionsDialog.keptDC != NULL)
        DeleteDC(optionsDialog.keptDC);
    optionsDialog.keptDC = NULL;
    // The button does not delete the swatch it was given.
    HGDIOBJ swatch = (HGDIOBJ)SendDlgItemMessageW(dialog, IDC_COLOR_BUTTON, BM_SETIMAGE, IMAGE_BITMAP, 0);
    if (swatch != NULL)
        DeleteObject(swatch);
    return FALSE;
}

INT_PTR CALLBACK OptionsDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_INITDIALOG:   return OnInitDialog(dialog);
    case WM_MEASUREITEM:  return OnMeasureItem(dialog, (MEASUREITEMSTRUCT *)lParam);
    case WM_DRAWITEM:     return OnDrawItem(dialog, (const DRAWITEMSTRUCT *)lParam);
    case WM_TIMER:        return OnTimer(dialog, wParam);
    case WM_COMMAND:      return OnCommand(dialog, wParam);
    case WM_DESTROY:      return OnDestroy(dialog);
    default:              return FALSE;
    }
}
