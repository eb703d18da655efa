#include "dialogs/thumbnail_list.h"

#include <wchar.h>

#include "dialogs/picture_lists.h"
#include "dialogs/thumbnail.h"
#include "dialogs/thumbnail_cache.h"
#include "dialogs/thumbnail_drawing.h"
#include "dialogs/window_dpi.h"
#include "render/picture_path.h"
#include "resources/resource.h"

enum {
    DecodeThumbnailDelayMs = 10
};

static const int thumbnailListIds[] = {IDC_IMAGE_LIST, IDC_WALLPAPER_LIST};

// How many dialogs' lists have the decode timer set: items in view wait for their pictures.
static LONG decodingLists;

static ThumbnailKind KindOf(const ThumbnailLists *lists, int listId)
{
    return listId == IDC_WALLPAPER_LIST && !lists->wallpaperFilled ? ThumbnailTiled : ThumbnailFitted;
}

// The path of file `name` of a list's folder (the install folder's or the user's); FALSE
// when it would not fit its buffer.
static BOOL BuildListItemPath(const ThumbnailLists *lists, WCHAR *path, int listId, int folder, const WCHAR *name)
{
    return lists->folders != NULL && BuildItemPath(path, lists->folders, listId, folder, name);
}

static void ReadThumbnailLook(ThumbnailLists *lists)
{
    HIGHCONTRASTW highContrast;
    ZeroMemory(&highContrast, sizeof(highContrast));
    highContrast.cbSize = sizeof(highContrast);
    BOOL on = SystemParametersInfoW(SPI_GETHIGHCONTRAST, sizeof(highContrast), &highContrast, 0)
        && (highContrast.dwFlags & HCF_HIGHCONTRASTON) != 0;
    lists->look = ChooseThumbnailLook(on, GetSysColor(COLOR_WINDOW), GetSysColor(COLOR_HIGHLIGHT),
                                     GetSysColor(COLOR_WINDOWTEXT));
}

// The strip for a name under each picture: a line of the dialog's font, with a little room
// above and below it inside the selection frame.
static int NameStripHeight(HWND dialog)
{
    HDC dc = GetDC(dialog);
    HFONT font = (HFONT)SendMessageW(dialog, WM_GETFONT, 0, 0);
    HGDIOBJ previous = SelectObject(dc, font != NULL ? (HGDIOBJ)font : GetStockObject(DEFAULT_GUI_FONT));
    TEXTMETRICW metrics;
    ZeroMemory(&metrics, sizeof(metrics));
    GetTextMetricsW(dc, &metrics);
    SelectObject(dc, previous);
    UINT dpi = WindowDpi(dialog);
    ReleaseDC(dialog, dc);
    ThumbnailSizes sizes = ThumbnailSizesFor(dpi);
    return metrics.tmHeight + sizes.frameWidth + sizes.focusWidth + ScaleToDpi(2, dpi);
}

// An item's width: the square picture area is as wide as the list is high less the name strip.
static int ItemWidthFor(int itemHeight, int nameHeight)
{
    int width = itemHeight - nameHeight;
    return width > 0 ? width : itemHeight;
}

BOOL MeasureThumbnailItem(HWND dialog, MEASUREITEMSTRUCT *measure)
{
    RECT client;
    ZeroMemory(&client, sizeof(client));
    GetClientRect(GetDlgItem(dialog, (int)measure->CtlID), &client);
    measure->itemWidth = (UINT)ItemWidthFor(client.bottom, NameStripHeight(dialog));
    measure->itemHeight = (UINT)client.bottom;
    return TRUE;
}

// Each column as wide as an item: a multi-column list otherwise keeps the system's default
// width, which crops the items or leaves gaps between them.
static void MatchColumnsToItems(HWND dialog, const ThumbnailLists *lists)
{
    for (int listId : thumbnailListIds) {
        HWND list = GetDlgItem(dialog, listId);
        LRESULT height = SendMessageW(list, LB_GETITEMHEIGHT, 0, 0);
        if (height != LB_ERR && height > 0)
            SendMessageW(list, LB_SETCOLUMNWIDTH, (WPARAM)ItemWidthFor((int)height, lists->nameHeight), 0);
    }
}

// The canvas as large as the dialog's client area, like the dialog's own context.
static void MakeCanvas(HWND dialog, ThumbnailLists *lists)
{
    DestroyPreviewCanvas(&lists->canvas);
    HDC dialogDC = GetDC(dialog);
    RECT client;
    ZeroMemory(&client, sizeof(client));
    GetClientRect(dialog, &client);
    CreatePreviewCanvas(&lists->canvas, dialogDC, client.right, client.bottom);
    ReleaseDC(dialog, dialogDC);
}

void OpenThumbnailLists(HWND dialog, ThumbnailLists *lists, const Settings *folders)
{
    ZeroMemory(lists, sizeof(*lists));
    lists->folders = folders;
    lists->sizes = ThumbnailSizesFor(WindowDpi(dialog));
    ReadThumbnailLook(lists);
    lists->nameHeight = NameStripHeight(dialog);
    MatchColumnsToItems(dialog, lists);
    MakeCanvas(dialog, lists);
    HDC dialogDC = GetDC(dialog);
    OpenThumbnailCache(&lists->thumbnails, dialogDC);
    ReleaseDC(dialog, dialogDC);
}

static void StopDecoding(HWND dialog, ThumbnailLists *lists)
{
    KillTimer(dialog, ThumbnailDecodeTimer);
    if (lists->decodeTimerSet)
        --decodingLists;
    lists->decodeTimerSet = FALSE;
}

void CloseThumbnailLists(HWND dialog, ThumbnailLists *lists)
{
    StopDecoding(dialog, lists);
    DestroyPreviewCanvas(&lists->canvas);
    CloseThumbnailCache(&lists->thumbnails);
    lists->folders = NULL;
}

// Asks for a slot's picture: the item is drawn on the background now and decoded later, one at
// a time, from the dialog's timer. A timer's message comes after every input and paint
// message, so the dialog paints whole and answers the user between two decodes.
static void AskForThumbnail(HWND dialog, ThumbnailLists *lists, ThumbnailSlot *slot, const ThumbnailKey *key,
                            const PictureFileStamp *file, int itemIndex)
{
    MarkThumbnailWaiting(&lists->thumbnails, slot, key, file, itemIndex);
    if (!lists->decodeTimerSet) {
        lists->decodeTimerSet = SetTimer(dialog, ThumbnailDecodeTimer, DecodeThumbnailDelayMs, NULL) != 0;
        if (lists->decodeTimerSet)
            ++decodingLists;
    }
}

static BOOL DrawOnCanvas(ThumbnailLists *lists, const ThumbnailKey *key, const WCHAR *path)
{
    return DrawThumbnailOnCanvas(&lists->canvas, (ThumbnailKind)key->kind, path, key->width, key->height,
                                 lists->look.background, lists->sizes.margin);
}

// An item into its place in the item's context: copied from its kept thumbnail while that
// still stands for the file; else drawn on the background and asked for (decoded once per
// dialog, and again when the file changes or could not be read). An item whose path does
// not fit is drawn as a file that did not load.
static void DrawListItem(HWND dialog, ThumbnailLists *lists, const DRAWITEMSTRUCT *item)
{
    ThumbnailKey key;
    ZeroMemory(&key, sizeof(key));
    key.listId = (int)item->CtlID;
    key.kind = KindOf(lists, key.listId);
    key.folder = ListItemFolder(item->hwndItem, (int)item->itemID);
    key.width = item->rcItem.right - item->rcItem.left;
    key.height = ThumbnailPictureHeight(key.width, item->rcItem.bottom - item->rcItem.top);
    WCHAR path[PicturePathChars];
    BOOL named = GetListItemName(item->hwndItem, (int)item->itemID, key.name)
        && BuildListItemPath(lists, path, key.listId, key.folder, key.name);
    PictureFileStamp file;
    BOOL exists = named && ReadPictureFileStamp(path, &file);

    ThumbnailSlot *slot = exists ? FindThumbnailSlot(&lists->thumbnails, &key) : NULL;
    if (slot != NULL && SlotShowsFile(slot, &file)) {
        CopyKeptThumbnail(&lists->thumbnails, slot, item->hDC, item->rcItem.left, item->rcItem.top);
        return;
    }
    if (slot != NULL) {
        AskForThumbnail(dialog, lists, slot, &key, &file, (int)item->itemID);
        DrawOnCanvas(lists, &key, NULL);
    } else {
        DrawOnCanvas(lists, &key, named ? path : NULL);
    }
    BitBlt(item->hDC, item->rcItem.left, item->rcItem.top, key.width, key.height, lists->canvas.dc, 0, 0, SRCCOPY);
}

// The item's name in the strip under its picture, in the list's font and the scheme's
// colours, cut with an ellipsis to the item's width inside the frame. An item without room
// under its picture shows no name.
static void DrawItemName(const ThumbnailLists *lists, const DRAWITEMSTRUCT *item)
{
    int width = item->rcItem.right - item->rcItem.left;
    int pictureHeight = ThumbnailPictureHeight(width, item->rcItem.bottom - item->rcItem.top);
    RECT strip = item->rcItem;
    strip.top += pictureHeight;
    if (strip.top >= strip.bottom)
        return;
    HBRUSH background = CreateSolidBrush(lists->look.nameBackground);
    FillRect(item->hDC, &strip, background);
    DeleteObject(background);
    WCHAR fileName[PicturePathChars];
    WCHAR name[PicturePathChars];
    if (!GetListItemName(item->hwndItem, (int)item->itemID, fileName))
        return;
    ThumbnailItemName(fileName, name, ARRAYSIZE(name));
    RECT text = strip;
    // Inside the frame and the focus rectangle, which go round the whole item.
    int inset = lists->sizes.frameWidth + lists->sizes.focusWidth;
    InflateRect(&text, -inset, 0);
    text.bottom -= inset;
    HFONT font = (HFONT)SendMessageW(item->hwndItem, WM_GETFONT, 0, 0);
    HGDIOBJ previousFont = SelectObject(item->hDC, font != NULL ? (HGDIOBJ)font : GetStockObject(DEFAULT_GUI_FONT));
    COLORREF previousColor = SetTextColor(item->hDC, lists->look.nameText);
    int previousMode = SetBkMode(item->hDC, TRANSPARENT);
    DrawTextW(item->hDC, name, -1, &text, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS);
    SetBkMode(item->hDC, previousMode);
    SetTextColor(item->hDC, previousColor);
    SelectObject(item->hDC, previousFont);
}

// The focus rectangle shows while the list has the focus on the item, unless the keyboard
// cues are hidden (a dialog driven by the mouse only, until a key is used).
static BOOL ShowsFocus(const DRAWITEMSTRUCT *item)
{
    if (!(item->itemState & ODS_FOCUS) || (item->itemState & ODS_NOFOCUSRECT))
        return FALSE;
    LRESULT cues = SendMessageW(item->hwndItem, WM_QUERYUISTATE, 0, 0);
    return (cues & UISF_HIDEFOCUS) == 0;
}

BOOL DrawThumbnailItem(HWND dialog, ThumbnailLists *lists, const DRAWITEMSTRUCT *item)
{
    if (lists == NULL || lists->canvas.dc == NULL || item->itemID == (UINT)-1)
        return FALSE;
    // A selection or focus change draws the item whole too: its old frame or focus
    // rectangle goes with it, and the new one shows at once.
    DrawListItem(dialog, lists, item);
    DrawItemName(lists, item);
    DrawThumbnailCues(item->hDC, &item->rcItem, (item->itemState & ODS_SELECTED) != 0, ShowsFocus(item),
                      &lists->look, &lists->sizes);
    return TRUE;
}

// Whether a waiting item is still in view in its list (the dialog shown, the list not
// scrolled away from it), and its rectangle there.
static BOOL WaitingItemShows(HWND dialog, const ThumbnailSlot *slot, RECT *itemRect)
{
    HWND list = GetDlgItem(dialog, slot->key.listId);
    WCHAR name[PicturePathChars];
    if (list == NULL || !IsWindowVisible(list) || !GetListItemName(list, slot->itemIndex, name)
        || wcscmp(name, slot->key.name) != 0 || ListItemFolder(list, slot->itemIndex) != slot->key.folder)
        return FALSE;
    RECT client;
    RECT shown;
    ZeroMemory(&client, sizeof(client));
    ZeroMemory(itemRect, sizeof(*itemRect));
    GetClientRect(list, &client);
    return SendMessageW(list, LB_GETITEMRECT, (WPARAM)slot->itemIndex, (LPARAM)itemRect) != LB_ERR
        && IntersectRect(&shown, itemRect, &client);
}

// The waiting item asked for first that is still in view. Waiting items out of view are
// given up: when they come into view again, they are drawn white and asked for afresh.
static ThumbnailSlot *NextWaitingInView(HWND dialog, ThumbnailLists *lists, RECT *itemRect)
{
    ThumbnailSlot *slots = lists->thumbnails.slots;
    for (int i = 0; i < KeptThumbnails; ++i) {
        RECT rect;
        if (slots[i].state == ThumbnailSlotWaiting && !WaitingItemShows(dialog, &slots[i], &rect))
            FreeThumbnailSlot(&slots[i]);
    }
    int next = NextWaitingThumbnail(slots, KeptThumbnails);
    if (next < 0)
        return NULL;
    WaitingItemShows(dialog, &slots[next], itemRect);
    return &slots[next];
}

// Decodes one waiting item as the drawing steps draw it and keeps it; its list then redraws
// it from the kept copy. A file that is gone by now stays white, as it shows; so does one
// that could not be read (locked by another program, or being written), which is not kept:
// its next draw asks for it again. A file that was read but is no picture is kept white.
static void DecodeWaitingThumbnail(HWND dialog, ThumbnailLists *lists, ThumbnailSlot *slot, const RECT *itemRect)
{
    ThumbnailKey key = slot->key;
    WCHAR path[PicturePathChars];
    PictureFileStamp file;
    // The file as it is now: the one decoded is the one the kept copy stands for.
    if (!BuildListItemPath(lists, path, key.listId, key.folder, key.name) || !ReadPictureFileStamp(path, &file)) {
        FreeThumbnailSlot(slot);
        return;
    }
    if (!DrawOnCanvas(lists, &key, path) && !PictureFileReadable(path)) {
        FreeThumbnailSlot(slot);
        return;
    }
    KeepThumbnail(&lists->thumbnails, slot, &key, &file, lists->canvas.dc);
    // Only an item of the list's own size is drawn from this copy. A copy that could not be made
    // leaves the item white until its next paint asks again.
    int itemWidth = itemRect->right - itemRect->left;
    BOOL listSize =
        itemWidth == key.width && ThumbnailPictureHeight(itemWidth, itemRect->bottom - itemRect->top) == key.height;
    if (slot->state == ThumbnailSlotKept && listSize)
        InvalidateRect(GetDlgItem(dialog, key.listId), itemRect, FALSE);
}

BOOL DecodeThumbnailOnTimer(HWND dialog, ThumbnailLists *lists, WPARAM timerId)
{
    if (timerId != ThumbnailDecodeTimer || lists == NULL)
        return FALSE;
    RECT itemRect;
    ZeroMemory(&itemRect, sizeof(itemRect));
    ThumbnailSlot *slot = lists->canvas.dc != NULL ? NextWaitingInView(dialog, lists, &itemRect) : NULL;
    if (slot != NULL)
        DecodeWaitingThumbnail(dialog, lists, slot, &itemRect);
    // One at a time: the next waits for the next tick, after whatever the user did meanwhile.
    if (slot == NULL || NextWaitingInView(dialog, lists, &itemRect) == NULL)
        StopDecoding(dialog, lists);
    return TRUE;
}

BOOL ThumbnailsWaitForPictures()
{
    return decodingLists > 0;
}

// Every kept and waiting item let go: the next paint draws and asks for each afresh.
static void ForgetDrawnItems(HWND dialog, ThumbnailLists *lists)
{
    StopDecoding(dialog, lists);
    for (ThumbnailSlot &slot : lists->thumbnails.slots)
        FreeThumbnailSlot(&slot);
    for (int listId : thumbnailListIds)
        InvalidateRect(GetDlgItem(dialog, listId), NULL, TRUE);
}

void ShowWallpaperFitInList(HWND dialog, ThumbnailLists *lists, BOOL filled)
{
    filled = filled != FALSE;
    if (lists->wallpaperFilled == filled)
        return;
    lists->wallpaperFilled = filled;
    // The kept items of the other kind stay kept: switching back copies them again.
    InvalidateRect(GetDlgItem(dialog, IDC_WALLPAPER_LIST), NULL, FALSE);
}

void RescaleThumbnailLists(HWND dialog, ThumbnailLists *lists, UINT dpi)
{
    lists->sizes = ThumbnailSizesFor(dpi);
    lists->nameHeight = NameStripHeight(dialog);
    // Whether a list shows its scroll bar, which takes from its client height, depends on
    // its items' size: set again until the items are as high as the client area they leave.
    for (int round = 0; round < 3; ++round) {
        BOOL settled = TRUE;
        for (int listId : thumbnailListIds) {
            HWND list = GetDlgItem(dialog, listId);
            RECT client;
            ZeroMemory(&client, sizeof(client));
            GetClientRect(list, &client);
            if (client.bottom > 0 && SendMessageW(list, LB_GETITEMHEIGHT, 0, 0) != client.bottom) {
                SendMessageW(list, LB_SETITEMHEIGHT, 0, MAKELPARAM(client.bottom, 0));
                settled = FALSE;
            }
        }
        MatchColumnsToItems(dialog, lists);
        if (settled)
            break;
    }
    // The selected item whole in view again, at its new size.
    for (int listId : thumbnailListIds) {
        HWND list = GetDlgItem(dialog, listId);
        LRESULT selected = SendMessageW(list, LB_GETCURSEL, 0, 0);
        if (selected != LB_ERR)
            SendMessageW(list, LB_SETCURSEL, (WPARAM)selected, 0);
    }
    if (lists->canvas.dc != NULL)
        MakeCanvas(dialog, lists);
    ForgetDrawnItems(dialog, lists);
}

void RefreshThumbnailLook(HWND dialog, ThumbnailLists *lists)
{
    ReadThumbnailLook(lists);
    ForgetDrawnItems(dialog, lists);
}

void UpdateThumbnailFocusCues(HWND dialog)
{
    HWND focus = GetFocus();
    for (int listId : thumbnailListIds) {
        HWND list = GetDlgItem(dialog, listId);
        if (list == NULL || list != focus)
            continue;
        LRESULT caret = SendMessageW(list, LB_GETCARETINDEX, 0, 0);
        RECT item;
        ZeroMemory(&item, sizeof(item));
        if (caret != LB_ERR && SendMessageW(list, LB_GETITEMRECT, (WPARAM)caret, (LPARAM)&item) != LB_ERR)
            InvalidateRect(list, &item, FALSE);
    }
}
