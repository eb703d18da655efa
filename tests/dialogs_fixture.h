// The options dialog's test fixture, shared by the dialog test programs: a picture folder of
// the test's own as the install folder, the dialog opened modelessly on it (and, where a test
// gives one, on a folder of the user's own pictures), clicks and item draws as a user and the
// lists make them, and the helpers that read the lists and colours back.
#pragma once
#include <windows.h>

#include <gtest/gtest.h>
#include <strsafe.h>

#include <string>
#include <vector>

#include "dialogs_support.h"
#include "render/picture_path.h"
#include "resources/resource.h"
#include "support/surface.h"
#include "support/test_support.h"

const DWORD nestedLimitMs = 10000;
// At most this long for the items in view to be decoded (small pictures: milliseconds).
const DWORD thumbnailLimitMs = 20000;
const COLORREF white = RGB(255, 255, 255);
const COLORREF red = RGB(255, 0, 0);
const COLORREF blue = RGB(0, 0, 255);
const COLORREF green = RGB(0, 160, 0);

inline bool Near(COLORREF a, COLORREF b, int tolerance = 8)
{
    return abs(GetRValue(a) - GetRValue(b)) <= tolerance && abs(GetGValue(a) - GetGValue(b)) <= tolerance
        && abs(GetBValue(a) - GetBValue(b)) <= tolerance;
}

inline std::string Hex(COLORREF color)
{
    char text[16];
    StringCchPrintfA(text, ARRAYSIZE(text), "0x%06lX", (unsigned long)color);
    return text;
}

// The small wallpaper: every pixel its own colour, so a tile's offset shows.
inline COLORREF PatternPixel(int x, int y)
{
    return RGB(x * 25, y * 25, 200);
}

inline std::wstring ListText(HWND list, int index)
{
    WCHAR text[PicturePathChars];
    text[0] = L'\0';
    if (SendMessageW(list, LB_GETTEXTLEN, index, 0) < PicturePathChars)
        SendMessageW(list, LB_GETTEXT, index, (LPARAM)text);
    return text;
}

inline std::vector<std::wstring> ListTexts(HWND list)
{
    std::vector<std::wstring> texts;
    int count = (int)SendMessageW(list, LB_GETCOUNT, 0, 0);
    for (int i = 0; i < count; i++)
        texts.push_back(ListText(list, i));
    return texts;
}

inline std::wstring SelectedText(HWND list)
{
    LRESULT selected = SendMessageW(list, LB_GETCURSEL, 0, 0);
    return selected == LB_ERR ? L"<none>" : ListText(list, (int)selected);
}

inline std::wstring ControlText(HWND dialog, int id)
{
    WCHAR text[1024];
    text[0] = L'\0';
    GetDlgItemTextW(dialog, id, text, ARRAYSIZE(text));
    return text;
}

// The colour the colour button shows: its swatch's (the button's text is its name).
inline COLORREF ShownColor(HWND dialog)
{
    HBITMAP swatch = (HBITMAP)SendDlgItemMessageW(dialog, IDC_COLOR_BUTTON, BM_GETIMAGE, IMAGE_BITMAP, 0);
    return swatch != NULL ? BitmapPixel(swatch, 3, 3) : CLR_INVALID;
}

// What a list shows on the screen now, as it last painted itself (read from its window, not
// painted again).
inline void ReadListFromScreen(Surface *surface, HWND list)
{
    RECT client;
    ZeroMemory(&client, sizeof(client));
    GetClientRect(list, &client);
    MakeSurface(surface, client.right, client.bottom, RGB(1, 2, 3));
    HDC listDC = GetDC(list);
    BitBlt(surface->dc, 0, 0, client.right, client.bottom, listDC, 0, 0, SRCCOPY);
    ReleaseDC(list, listDC);
}

// Whether any pixel of the ring `inset` pixels inside the edges of a width x height item is
// not white: where a focus rectangle (dotted, drawn by inverting) shows.
inline bool RingShowsSomething(const Surface &surface, int left, int top, int width, int height, int inset)
{
    for (int i = inset; i < width - inset; ++i) {
        if (!IsWhite(SurfacePixel(surface, left + i, top + inset))
            || !IsWhite(SurfacePixel(surface, left + i, top + height - 1 - inset)))
            return true;
    }
    for (int i = inset; i < height - inset; ++i) {
        if (!IsWhite(SurfacePixel(surface, left + inset, top + i))
            || !IsWhite(SurfacePixel(surface, left + width - 1 - inset, top + i)))
            return true;
    }
    return false;
}

// The middle of item `index` of a list, in the list's client coordinates, as a mouse
// message's lParam.
inline LPARAM ItemMiddle(HWND list, int index)
{
    RECT item;
    ZeroMemory(&item, sizeof(item));
    SendMessageW(list, LB_GETITEMRECT, index, (LPARAM)&item);
    return MAKELPARAM((item.left + item.right) / 2, (item.top + item.bottom) / 2);
}

// This program embeds the saver's resources: the dialogs' templates and the string table.
inline HINSTANCE ThisModule()
{
    return GetModuleHandleW(NULL);
}

class DialogsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        DeleteUserSettings();
        const ::testing::TestInfo *test = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = test->name();
        MakePictureFolder(&pictures, BuildPath(L"tests\\dialogs-pictures\\") + Widen(name));
        AddSubFolder(&pictures, L"Image");
        AddSubFolder(&pictures, L"Wall paper");
        // Made out of order: the lists sort them.
        AddBitmapFile(&pictures, L"Image\\Bee.bmp", 30, 60, [](int, int) { return RGB(255, 200, 0); });
        AddBitmapFile(&pictures, L"Image\\10.bmp", 29, 29, [](int, int) { return red; });
        AddTextFile(&pictures, L"Image\\notes.txt", "not a picture");
        AddBitmapFile(&pictures, L"Image\\01.bmp", 400, 200, [](int x, int) { return x < 200 ? red : blue; });
        AddBitmapFile(&pictures, L"Image\\apple.bmp", 10, 10, [](int, int) { return green; });
        AddBitmapFile(&pictures, L"Image\\02.bmp", 46, 23, [](int, int) { return blue; });
        AddBitmapFile(&pictures, L"Wall paper\\tile.bmp", 10, 10, PatternPixel);
        AddBitmapFile(&pictures, L"Wall paper\\31.bmp", 20, 20, [](int, int) { return RGB(255, 255, 0); });
        AddBitmapFile(&pictures, L"Wall paper\\Stripes.bmp", 300, 300,
                      [](int x, int y) { return RGB(x % 256, y % 256, 50); });
        UseInstallFolder(pictures.root);
    }

    void TearDown() override
    {
        if (dialog != NULL)
            DestroyWindow(dialog);
        dialog = NULL;
        PumpMessages(50);
        DeleteUserSettings();
        RemovePictureFolder(&pictures);
    }

    // The install folder the next dialog opens on.
    void UseInstallFolder(const std::wstring &folder)
    {
        installFolder = folder;
    }

    // Opens the options dialog modelessly (so that this thread can look at it) and
    // lets it paint, its items white where they wait for their pictures.
    HWND OpenWithItemsWaiting()
    {
        dialog = CreateOptionsDialog(installFolder.c_str(), userFolder.empty() ? NULL : userFolder.c_str());
        if (dialog != NULL) {
            ShowWindow(dialog, SW_SHOW);
            UpdateWindow(dialog);
        }
        return dialog;
    }

    // Opens the options dialog as above and lets it paint and decode its items in view.
    HWND Open()
    {
        if (OpenWithItemsWaiting() != NULL) {
            PumpDialog(150);
            EXPECT_TRUE(WaitForThumbnails(dialog, thumbnailLimitMs));
        }
        return dialog;
    }

    // Pumps messages the way the modal loop does, keyboard navigation included.
    void PumpDialog(DWORD ms)
    {
        PumpDialogMessages(dialog, ms);
    }

    // Clicks a push button as the mouse does and lets the dialog act on it.
    void Click(int id)
    {
        SendMessageW(GetDlgItem(dialog, id), BM_CLICK, 0, 0);
        PumpDialog(50);
    }

    // Clicks the item of a list as the mouse does, scrolled into view first where it is not
    // (a user clicks only what shows).
    void ClickItem(int listId, int index)
    {
        HWND list = GetDlgItem(dialog, listId);
        RECT client, item;
        ZeroMemory(&client, sizeof(client));
        ZeroMemory(&item, sizeof(item));
        GetClientRect(list, &client);
        SendMessageW(list, LB_GETITEMRECT, index, (LPARAM)&item);
        if (item.left < 0 || item.right > client.right) {
            SendMessageW(list, LB_SETTOPINDEX, index, 0);
            PumpDialog(50);
        }
        LPARAM at = ItemMiddle(list, index);
        SendMessageW(list, WM_LBUTTONDOWN, MK_LBUTTON, at);
        SendMessageW(list, WM_LBUTTONUP, 0, at);
        PumpDialog(50);
    }

    // Destroys the dialog that OK or Cancel ended (it is only hidden), to open it afresh.
    void CloseEnded()
    {
        DestroyWindow(dialog);
        dialog = NULL;
    }

    // Whether the dialog has ended (EndDialog hides a modeless one).
    bool Ended()
    {
        return dialog == NULL || !IsWindowVisible(dialog);
    }

    HWND List(int id)
    {
        return GetDlgItem(dialog, id);
    }

    int ItemIndex(int listId, const wchar_t *name)
    {
        return (int)SendMessageW(List(listId), LB_FINDSTRINGEXACT, (WPARAM)-1, (LPARAM)name);
    }

    // Draws item `name` of a list as the list would, into a width x height surface; the
    // dialog procedure says it handled the message.
    void DrawItem(Surface *surface, int listId, const wchar_t *name, UINT action, UINT state)
    {
        EXPECT_EQ(DrawItemThroughDialog(dialog, listId, ItemIndex(listId, name), surface->dc, surface->width,
                                        surface->height, action, state),
                  TRUE);
    }

    // Draws item `name` as DrawItem does once its picture has been decoded: scrolled into
    // view, drawn (white, which asks for it), decoded while the messages flow, drawn again.
    void DrawDecodedItem(Surface *surface, int listId, const wchar_t *name, UINT action, UINT state)
    {
        int index = ItemIndex(listId, name);
        ASSERT_NE(index, LB_ERR);
        EXPECT_TRUE(DrawDecodedItemThroughDialog(dialog, listId, index, surface->dc, surface->width,
                                                 surface->height, action, state, thumbnailLimitMs));
    }

    PictureFolder pictures;
    std::wstring installFolder;
    std::wstring userFolder;   // the user's own pictures' folder the next dialog opens on; empty: none
    HWND dialog = NULL;
};
