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
    CanvasClearColor = 0xFFFFFFFF
};

// The one options dialog's state.
struct OptionsDialogState {
    Settings settings;          // the dialog's own record; only OK stores it
    HDC canvasDC;               // PreviewCanvas: every list item is drawn here first
    HBITMAP canvasBitmap;
    HGDIOBJ canvasPreviousBitmap;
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
    RECT client;
    ZeroMemory(&client, sizeof(client));
    GetClientRect(dialog, &client);
    // Compatible with the dialog's context: a bitmap made for the memory one would be monochrome.
    optionsDialog.canvasBitmap = CreateCompatibleBitmap(dialogDC, client.right, client.bottom);
    ReleaseDC(dialog, dialogDC);
    optionsDialog.canvasPreviousBitmap = SelectObject(optionsDialog.canvasDC, optionsDialog.canvasBitmap);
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
static void DrawPictureThumbnail(GpGraphics *graphics, GpImage *picture, int width, int height)
{
    UINT pictureWidth = 0;
    UINT pictureHeight = 0;
    GdipGetImageWidth(picture, &pictureWidth);
    GdipGetImageHeight(picture, &pictureHeight);
    ThumbnailRect place = FitThumbnail(width, height, (int)pictureWidth, (int)pictureHeight);
    GdipDrawImageRectI(graphics, picture, place.x, place.y, place.width, place.height);
}

// Loads the picture an item names; NULL when its path would not fit or it is no picture.
static GpImage *LoadItemPicture(const DRAWITEMSTRUCT *item)
{
    WCHAR name[PicturePathChars];
    WCHAR path[PicturePathChars];
    if (!GetListItemName(item->hwndItem, (int)item->itemID, name))
        return NULL;
    if (!BuildPicturePath(path, ARRAYSIZE(path), host.settings.installFolder, SubFolderOf((int)item->CtlID), name))
        return NULL;
    GpImage *picture = NULL;
    if (GdipLoadImageFromFile(path, &picture) != Ok)
        return NULL;
    return picture;
}

static BOOL OnDrawItem(const DRAWITEMSTRUCT *item)
{
    // A selection or focus change alone draws nothing; the frame follows at the next full redraw.
    if (item->itemAction == ODA_SELECT || item->itemAction == ODA_FOCUS)
        return FALSE;
    if (optionsDialog.canvasDC == NULL)
        return FALSE;
    GpGraphics *graphics = NULL;
    if (GdipCreateFromHDC(optionsDialog.canvasDC, &graphics) != Ok)
        return FALSE;
    GdipSetSmoothingMode(graphics, SmoothingModeAntiAlias);
    int width = item->rcItem.right - item->rcItem.left;
    int height = item->rcItem.bottom - item->rcItem.top;

    // Read from disk on every draw: nothing is cached.
    GpImage *picture = LoadItemPicture(item);
    GdipGraphicsClear(graphics, CanvasClearColor);
    UINT pictureWidth = 0;
    if (picture != NULL)
        GdipGetImageWidth(picture, &pictureWidth);
    if (pictureWidth != 0) {
        if (item->CtlID == IDC_WALLPAPER_LIST)
            DrawWallpaperThumbnail(graphics, picture, width, height);
        else
            DrawPictureThumbnail(graphics, picture, width, height);
    }
    if (picture != NULL)
        GdipDisposeImage(picture);

    BitBlt(item->hDC, item->rcItem.left, item->rcItem.top, width, height, optionsDialog.canvasDC, 0, 0, SRCCOPY);
    if (item->itemState & ODS_SELECTED) {
        HBRUSH frame = CreateSolidBrush(GetSysColor(COLOR_ACTIVECAPTION));
        FrameRect(item->hDC, &item->rcItem, frame);
        DeleteObject(frame);
    }
    GdipDeleteGraphics(graphics);
    return FALSE;
}

static void StoreAndClose(HWND dialog)
{
    Settings *settings = &optionsDialog.settings;
    settings->baseColor = GetDlgItemInt(dialog, IDC_COLOR_BUTTON, NULL, FALSE);
    GetDlgItemTextW(dialog, IDC_TEXT_EDIT, settings->text, ARRAYSIZE(settings->text));
    ReadSelectedName(dialog, IDC_WALLPAPER_LIST, settings->fileBack);
    ReadSelectedName(dialog, IDC_IMAGE_LIST, settings->fileDial);
    BOOL everyMonitor = IsDlgButtonChecked(dialog, IDC_EVERY_MONITOR) == BST_CHECKED;
    settings->monitors = everyMonitor ? MonitorsEvery : MonitorsMainOnly;
    SaveSettings(settings);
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
    if (optionsDialog.canvasDC != NULL) {
        SelectObject(optionsDialog.canvasDC, optionsDialog.canvasPreviousBitmap);
        DeleteDC(optionsDialog.canvasDC);
    }
    if (optionsDialog.canvasBitmap != NULL)
        DeleteObject(optionsDialog.canvasBitmap);
    optionsDialog.canvasDC = NULL;
    optionsDialog.canvasBitmap = NULL;
    optionsDialog.canvasPreviousBitmap = NULL;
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
    case WM_DRAWITEM:     return OnDrawItem((const DRAWITEMSTRUCT *)lParam);
    case WM_COMMAND:      return OnCommand(dialog, wParam);
    case WM_DESTROY:      return OnDestroy(dialog);
    default:              return FALSE;
    }
}
