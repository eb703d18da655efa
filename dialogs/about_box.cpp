// The about box: the logo, the product name with its version, the credit and copyright lines,
// each from the string table of the module it is given.
#include "dialogs/dialogs.h"

#include "dialogs/thumbnail.h"
#include "dialogs/window_dpi.h"
#include "render/gdiplus_flat.h"
#include "resources/resource.h"
#include "settings/string_table.h"

enum {
    AboutLineChars = 512,   // the version line and the credit line
    AboutTextChars = 100,   // the product name, the version and the copyright line, each
    // Posted by WM_DPICHANGED, so that it comes after the system has resized the controls.
    WM_RESCALE_LOGO = WM_APP + 1
};

// The DPI the box was laid out at when it opened, and its OK button's place then: a DPI change
// the system has not laid the box out for again (the controls where they were) gives the logo
// the room the box would have at the new DPI.
static UINT layoutDpi;
static RECT layoutOk;

// The logo this code gave the box's static control (drawn for the box's DPI, or the resource's
// again after a move back to 96 DPI), deleted with the box; NULL while the control shows the
// bitmap it loaded itself.
static HBITMAP scaledLogo;
// The DPI the box's last WM_DPICHANGED gave: the rescale it posts carries it.
static UINT logoDpi;

SIZE FitAboutLogo(SIZE logo, UINT dpi, SIZE room)
{
    SIZE fitted = {ScaleToDpi(logo.cx, dpi), ScaleToDpi(logo.cy, dpi)};
    if (fitted.cx <= 0 || fitted.cy <= 0) {
        SIZE none = {1, 1};
        return none;
    }
    // The tighter of the two bounds decides, so that the logo keeps its proportions.
    BOOL tooWide = room.cx > 0 && fitted.cx > room.cx;
    BOOL tooTall = room.cy > 0 && fitted.cy > room.cy;
    if (tooWide && tooTall) {
        // room.cx / cx against room.cy / cy, without dividing.
        if ((LONGLONG)room.cx * fitted.cy <= (LONGLONG)room.cy * fitted.cx)
            tooTall = FALSE;
        else
            tooWide = FALSE;
    }
    if (tooWide) {
        fitted.cy = MulDiv(fitted.cy, room.cx, fitted.cx);
        fitted.cx = room.cx;
    } else if (tooTall) {
        fitted.cx = MulDiv(fitted.cx, room.cy, fitted.cy);
        fitted.cy = room.cy;
    }
    if (fitted.cx < 1)
        fitted.cx = 1;
    if (fitted.cy < 1)
        fitted.cy = 1;
    return fitted;
}

// A control's rectangle in the client coordinates of the box.
static RECT ControlRect(HWND dialog, int id)
{
    RECT rect = {0, 0, 0, 0};
    HWND control = GetDlgItem(dialog, id);
    if (control != NULL) {
        GetWindowRect(control, &rect);
        MapWindowPoints(NULL, dialog, (POINT *)&rect, 2);
    }
    return rect;
}

// The space the logo has in the box as its font lays it out: from its top left corner to a
// dialog unit before the OK button and above the first line (the template leaves 7 where its
// font is the one it was made for). 0 each way where a control is missing.
static SIZE LogoRoom(HWND dialog)
{
    RECT margin = {0, 0, 1, 1};
    MapDialogRect(dialog, &margin);
    RECT logo = ControlRect(dialog, IDC_ABOUT_LOGO);
    RECT ok = ControlRect(dialog, IDOK);
    RECT line = ControlRect(dialog, IDC_ABOUT_VERSION);
    SIZE room = {0, 0};
    if (GetDlgItem(dialog, IDOK) != NULL && ok.left > logo.left)
        room.cx = ok.left - margin.right - logo.left;
    if (GetDlgItem(dialog, IDC_ABOUT_VERSION) != NULL && line.top > logo.top)
        room.cy = line.top - margin.bottom - logo.top;
    if (room.cx < 1 && GetDlgItem(dialog, IDOK) != NULL)
        room.cx = 1;
    if (room.cy < 1 && GetDlgItem(dialog, IDC_ABOUT_VERSION) != NULL)
        room.cy = 1;
    return room;
}

// The logo resource (its size at 96 DPI) smoothly enlarged or reduced to `dpi`, within `room`
// (FitAboutLogo); NULL where it could not be made, or where it is the resource's own size.
static HBITMAP MakeScaledLogo(HINSTANCE instance, UINT dpi, SIZE room)
{
    HBITMAP original =
        (HBITMAP)LoadImageW(instance, MAKEINTRESOURCEW(IDB_LOGO), IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION);
    if (original == NULL)
        return NULL;
    BITMAP size;
    ZeroMemory(&size, sizeof(size));
    GetObjectW(original, sizeof(size), &size);
    SIZE natural = {size.bmWidth, size.bmHeight};
    SIZE fitted = FitAboutLogo(natural, dpi, room);
    int width = fitted.cx;
    int height = fitted.cy;
    if (width == size.bmWidth && height == size.bmHeight) {
        DeleteObject(original);
        return NULL;
    }
    HDC screen = GetDC(NULL);
    HBITMAP scaled = CreateCompatibleBitmap(screen, width, height);
    HDC dc = CreateCompatibleDC(screen);
    ReleaseDC(NULL, screen);
    GpBitmap *source = NULL;
    GpGraphics *graphics = NULL;
    BOOL drawn = FALSE;
    if (scaled != NULL && dc != NULL && GdipCreateBitmapFromHBITMAP(original, NULL, &source) == Ok) {
        HGDIOBJ previous = SelectObject(dc, scaled);
        if (GdipCreateFromHDC(dc, &graphics) == Ok) {
            GdipSetInterpolationMode(graphics, InterpolationModeHighQualityBicubic);
            GdipSetPixelOffsetMode(graphics, PixelOffsetModeHighQuality);
            drawn = GdipDrawImageRectI(graphics, (GpImage *)source, 0, 0, width, height) == Ok;
            GdipDeleteGraphics(graphics);
        }
        SelectObject(dc, previous);
        GdipDisposeImage((GpImage *)source);
    }
    if (dc != NULL)
        DeleteDC(dc);
    DeleteObject(original);
    if (!drawn && scaled != NULL) {
        DeleteObject(scaled);
        scaled = NULL;
    }
    return scaled;
}

// Shows the logo at the box's DPI (the static control takes the bitmap's size) in place of
// the 96-DPI one, which would leave a gap under it on a larger box; and never over the OK
// button or the first line, whose places follow the box's font (a Japanese box's dialog units
// are narrower than the DPI alone would make them).
static void ScaleLogo(HWND dialog, HINSTANCE instance, UINT dpi)
{
    SIZE room = LogoRoom(dialog);
    RECT ok = ControlRect(dialog, IDOK);
    if (layoutDpi != 0 && dpi != layoutDpi && EqualRect(&ok, &layoutOk)) {
        room.cx = MulDiv(room.cx, (int)dpi, (int)layoutDpi);
        room.cy = MulDiv(room.cy, (int)dpi, (int)layoutDpi);
    }
    HBITMAP logo = MakeScaledLogo(instance, dpi, room);
    if (logo == NULL && scaledLogo == NULL)
        return;
    HBITMAP shown =
        logo != NULL ? logo : (HBITMAP)LoadImageW(instance, MAKEINTRESOURCEW(IDB_LOGO), IMAGE_BITMAP, 0, 0, 0);
    HGDIOBJ replaced = (HGDIOBJ)SendDlgItemMessageW(dialog, IDC_ABOUT_LOGO, STM_SETIMAGE, IMAGE_BITMAP, (LPARAM)shown);
    // The control does not delete what it is given or gives back: the one it loaded itself
    // and the ones we made are deleted here.
    if (replaced != NULL && replaced != shown)
        DeleteObject(replaced);
    scaledLogo = shown;
}

static void ReleaseLogo(HWND dialog)
{
    if (scaledLogo == NULL)
        return;
    SendDlgItemMessageW(dialog, IDC_ABOUT_LOGO, STM_SETIMAGE, IMAGE_BITMAP, 0);
    DeleteObject(scaledLogo);
    scaledLogo = NULL;
}

// The texts in UTF-16, so that every language shows whatever the system's ANSI code page.
static BOOL OnInitAboutBox(HWND dialog, HINSTANCE instance)
{
    WCHAR product[AboutTextChars];
    WCHAR versionWord[AboutTextChars];
    WCHAR version[AboutTextChars];
    WCHAR line[AboutLineChars];
    LoadResourceTextW(instance, IDS_PRODUCT_NAME, product, ARRAYSIZE(product));
    LoadResourceTextW(instance, IDS_VERSION_WORD, versionWord, ARRAYSIZE(versionWord));
    LoadResourceTextW(instance, IDS_VERSION, version, ARRAYSIZE(version));
    FormatVersionLine(line, ARRAYSIZE(line), product, versionWord, version);
    SetDlgItemTextW(dialog, IDC_ABOUT_VERSION, line);
    LoadResourceTextW(instance, IDS_CREDIT, line, ARRAYSIZE(line));
    SetDlgItemTextW(dialog, IDC_ABOUT_CREDIT, line);
    LoadResourceTextW(instance, IDS_COPYRIGHT, line, AboutTextChars);
    SetDlgItemTextW(dialog, IDC_ABOUT_COPYRIGHT, line);
    SetWindowLongPtrW(dialog, DWLP_USER, (LONG_PTR)instance);
    layoutDpi = WindowDpi(dialog);
    layoutOk = ControlRect(dialog, IDOK);
    ScaleLogo(dialog, instance, layoutDpi);
    return TRUE;
}

// OK, and Cancel (Esc or the close box), end the box with their own id.
static BOOL OnAboutCommand(HWND dialog, WPARAM wParam)
{
    WORD command = LOWORD(wParam);
    if (command != IDOK && command != IDCANCEL)
        return FALSE;
    EndDialog(dialog, command);
    return TRUE;
}

// The system resizes the box for a monitor of another DPI by itself (after this message);
// the logo follows once it has.
static BOOL OnAboutDpiChanged(HWND dialog, WPARAM wParam)
{
    logoDpi = HIWORD(wParam);
    PostMessageW(dialog, WM_RESCALE_LOGO, (WPARAM)HIWORD(wParam), 0);
    return FALSE;
}

static BOOL OnRescaleLogo(HWND dialog, WPARAM dpi)
{
    // Only the DPI the system gave: another program can post this message with any number.
    if (dpi != logoDpi)
        return TRUE;
    ScaleLogo(dialog, (HINSTANCE)GetWindowLongPtrW(dialog, DWLP_USER), (UINT)dpi);
    return TRUE;
}

static BOOL OnAboutDestroy(HWND dialog)
{
    ReleaseLogo(dialog);
    return FALSE;
}

INT_PTR CALLBACK AboutBoxProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_INITDIALOG:   return OnInitAboutBox(dialog, (HINSTANCE)lParam);
    case WM_COMMAND:      return OnAboutCommand(dialog, wParam);
    case WM_DPICHANGED:   return OnAboutDpiChanged(dialog, wParam);
    case WM_RESCALE_LOGO: return OnRescaleLogo(dialog, wParam);
    case WM_DESTROY:      return OnAboutDestroy(dialog);
    default:              return FALSE;
    }
}
